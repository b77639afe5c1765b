// A small static server for the browser build's site, on 127.0.0.1 only: scripts/web/serve
// runs it on build-web/site/, and the page tests start it on their own copies of the site.
//
// It serves files and nothing else: GET and HEAD, each file with its type (the browser
// compiles a .wasm file while it downloads only when it comes as application/wasm), a folder
// as its index.html. Every path stays inside the site folder: a ".." step is refused, and so is
// a symbolic link that leads out of the folder (one inside it is followed).
import {createReadStream} from "node:fs";
import {realpath, stat} from "node:fs/promises";
import {createServer} from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";

const kTypes = new Map([
    [ ".html", "text/html; charset=utf-8" ],
    [ ".js", "text/javascript; charset=utf-8" ],
    [ ".mjs", "text/javascript; charset=utf-8" ],
    [ ".css", "text/css; charset=utf-8" ],
    [ ".json", "application/json" ],
    [ ".wasm", "application/wasm" ],
    [ ".png", "image/png" ],
    [ ".ico", "image/x-icon" ],
    [ ".svg", "image/svg+xml" ],
    [ ".wav", "audio/wav" ],
    [ ".ttf", "font/ttf" ],
    [ ".txt", "text/plain; charset=utf-8" ],
    [ ".md", "text/plain; charset=utf-8" ],
    [ ".zip", "application/zip" ],
]);

// The type a file is served with, by its name's ending in any case ("Eurostib.TTF").
export function contentType(name) {
    return kTypes.get(path.extname(name).toLowerCase()) || "application/octet-stream";
}

// The file a request's path names inside the site (its real path), or an HTTP status: 400 for
// a path that cannot be read, 403 for one that leads out of the site, 404 for none.
async function resolveRequest(siteReal, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return {status : 400};
    }
    if (!decoded.startsWith("/") || decoded.includes("\0")) return {status : 400};
    const steps = decoded.split("/").filter((step) => step !== "" && step !== ".");
    if (steps.includes("..")) return {status : 403};
    let real;
    try {
        real = await realpath(path.join(siteReal, ...steps));
    } catch {
        return {status : 404};
    }
    if (real !== siteReal && !real.startsWith(siteReal + path.sep)) return {status : 403};
    let info = await stat(real);
    if (info.isDirectory()) {
        if (!decoded.endsWith("/")) return {status : 301, location : `${urlPath}/`};
        return resolveRequest(siteReal, `${urlPath}index.html`);
    }
    if (!info.isFile()) return {status : 404};
    return {status : 200, file : real, size : info.size};
}

function answer(response, status, headers = {}) {
    const text = `${status} ${{
        301 : "moved",
        400 : "bad request",
        403 : "forbidden",
        404 : "not found",
        405 : "GET and HEAD only",
        500 : "server error"
    }[status] || ""}\n`;
    response.writeHead(status, {"Content-Type" : "text/plain; charset=utf-8", ...headers});
    response.end(text);
}

// Serves the folder `root` on 127.0.0.1 at `port` (0: a free one). Resolves to
// { url, port, close() } once it listens; `url` is "http://127.0.0.1:PORT/".
export async function startServer({root, port = 0}) {
    const siteReal = await realpath(root);
    if (!(await stat(siteReal)).isDirectory()) throw new Error(`${root} is not a folder`);
    const server = createServer(async (request, response) => {
        try {
            if (request.method !== "GET" && request.method !== "HEAD") {
                answer(response, 405, {Allow : "GET, HEAD"});
                return;
            }
            const urlPath = (request.url || "/").split(/[?#]/, 1)[0];
            const found = await resolveRequest(siteReal, urlPath);
            if (found.status !== 200) {
                answer(response, found.status, found.location ? {Location : found.location} : {});
                return;
            }
            response.writeHead(200, {
                "Content-Type" : contentType(found.file),
                "Content-Length" : found.size,
                "Cache-Control" : "no-cache",
                "X-Content-Type-Options" : "nosniff",
            });
            if (request.method === "HEAD") {
                response.end();
                return;
            }
            const stream = createReadStream(found.file);
            stream.on("error", () => response.destroy());
            stream.pipe(response);
        } catch {
            if (!response.headersSent)
                answer(response, 500);
            else
                response.destroy();
        }
    });
    await new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => {
            server.off("error", reject);
            resolve();
        });
    });
    const listening = server.address().port;
    return {
        url : `http://127.0.0.1:${listening}/`,
        port : listening,
        close : () => new Promise((resolve) => {
            server.close(() => resolve());
            server.closeAllConnections?.();
        }),
    };
}

// The command line: serve.mjs [--site DIR] [PORT].
async function main(argv) {
    const name = "serve";
    const here = path.dirname(fileURLToPath(import.meta.url));
    let site = path.join(here, "..", "..", "build-web", "site");
    let siteShown = "build-web/site";
    let portText;
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === "--site" && i + 1 < argv.length)
            site = siteShown = argv[++i];
        else if (argv[i] === "-h" || argv[i] === "--help") {
            console.log(`usage: scripts/web/serve [--site DIR] [PORT]
Serves the browser build's site (build-web/site/, or DIR) on 127.0.0.1 at PORT (none or 0:
a free one) and prints its address on its first line. Ctrl-C stops it.`);
            return 0;
        } else if (portText === undefined && !argv[i].startsWith("-"))
            portText = argv[i];
        else {
            console.error(
                `${name}: unknown argument "${argv[i]}" (usage: scripts/web/serve [PORT])`);
            return 2;
        }
    }
    let port = 0;
    if (portText !== undefined) {
        if (!/^\d{1,5}$/.test(portText) || Number(portText) > 65535) {
            console.error(`${name}: the port must be a number from 0 to 65535, not "${portText}"`);
            return 2;
        }
        port = Number(portText);
    }
    let info;
    try {
        info = await stat(site);
    } catch {
        info = null;
    }
    if (!info || !info.isDirectory()) {
        console.error(`${name}: no site in ${siteShown} (scripts/web/build makes it)`);
        return 1;
    }
    let served;
    try {
        served = await startServer({root : site, port});
    } catch (error) {
        const why = error.code === "EADDRINUSE" ? "is in use"
                    : error.code === "EACCES"   ? "is not allowed"
                                                : error.message;
        console.error(`${name}: cannot listen on 127.0.0.1:${port}: the port ${why}`);
        return 1;
    }
    console.log(served.url);
    await new Promise((resolve) => {
        process.once("SIGINT", resolve);
        process.once("SIGTERM", resolve);
    });
    await served.close();
    return 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    process.exitCode = await main(process.argv.slice(2));
}
