// What the page tests share: Debian's chromium, started headless by us and driven through
// playwright-core over the DevTools protocol; the site served by scripts/web/serve; pages
// opened with a watch on their errors and the game's frame log; and pictures read back from
// screenshots by the browser itself.
//
// The settings come from scripts/web/test: BW_WEB_PLAYWRIGHT (the folder holding
// node_modules/playwright-core), BW_WEB_CHROMIUM (by default the chromium on the path),
// BW_WEB_SITE (build-web/site), BW_WEB_SCREENSHOTS (build-web/screenshots) and
// E2E_HANG_SECONDS (how long a wait may last before it counts as a hang).
import {spawn} from "node:child_process";
import {accessSync, constants, mkdtempSync, rmSync} from "node:fs";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..", "..");
export const site = process.env.BW_WEB_SITE || path.join(root, "build-web", "site");
export const screenshots =
    process.env.BW_WEB_SCREENSHOTS || path.join(root, "build-web", "screenshots");
export const hangMs = 1000 * Number(process.env.E2E_HANG_SECONDS || 60);

const playwrightFolder = process.env.BW_WEB_PLAYWRIGHT;
if (!playwrightFolder) throw new Error("BW_WEB_PLAYWRIGHT names no folder with playwright-core");
const {chromium} =
    createRequire(path.join(playwrightFolder, "node_modules", "/"))("playwright-core");

// The chromium to drive: BW_WEB_CHROMIUM, else the first on the path.
function chromiumPath() {
    if (process.env.BW_WEB_CHROMIUM) return process.env.BW_WEB_CHROMIUM;
    for (const folder of (process.env.PATH || "").split(":")) {
        const candidate = path.join(folder || ".", "chromium");
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not here
        }
    }
    throw new Error("no chromium on the path (Debian's chromium package brings it)");
}

// A browser of our own: chromium headless on a fresh profile, reached through its DevTools
// port on 127.0.0.1. We start it rather than have playwright start it so that its default
// context comes without playwright's focus emulation: a page there loses the focus and
// becomes hidden as in a player's browser (minimised, another tab in front), which the
// hidden-page tests need. Pages in contexts made by newContext() keep playwright's
// emulation: they stay "visible" and focused whatever happens to the window.
//
// `flags` are chromium's switches for this browser (--disable-webgl, ...).
export async function launchBrowser(name, flags = []) {
    const profile = mkdtempSync(path.join(os.tmpdir(), "brambleward-chromium-"));
    const args = [
        "--headless",
        "--remote-debugging-port=0",
        `--user-data-dir=${profile}`,
        // Nothing reaches out of the machine: no updates, no sync, no first-run pages.
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-default-apps",
        "--disable-extensions",
        // WebGL on the CPU (SwiftShader), as on a machine without a GPU; screenshots in sRGB,
        // so that their pixels are the picture's; no sound out of the machine's speakers
        // (the game's sound still runs through Web Audio, where the tests listen to it).
        "--enable-unsafe-swiftshader",
        "--force-color-profile=srgb",
        "--mute-audio",
        "--disable-dev-shm-usage",
        // chromium refuses to run as root with its sandbox (a chroot, a CI machine).
        ...(process.getuid?.() === 0 ? [ "--no-sandbox" ] : []),
        ...flags,
        "about:blank",
    ];
    // In a process group of its own, so that its helpers (renderers, GPU) end with it.
    const child =
        spawn(chromiumPath(), args, {stdio : [ "ignore", "ignore", "pipe" ], detached : true});
    let stderr = "";
    const endpoint = await new Promise((resolve, reject) => {
        const timer = setTimeout(
            () => reject(new Error(
                `chromium (${name}) did not open its DevTools port: ${stderr.slice(-400)}`)),
            hangMs);
        child.stderr.on("data", (data) => {
            stderr += data;
            const found = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
            if (found) {
                clearTimeout(timer);
                resolve(found[1]);
            }
        });
        child.once("exit", (code, signal) => {
            clearTimeout(timer);
            reject(new Error(`chromium (${name}) ended (${signal || code}) before it listened: ${
                stderr.slice(-400)}`));
        });
    });
    child.stderr.on("data", () => {}); // keep reading, so chromium never blocks on it
    const browser = await chromium.connectOverCDP(endpoint, {noDefaults : true, timeout : hangMs});
    const exited = new Promise((resolve) => child.once("exit", resolve));
    return {
        name,
        browser,
        // The context without playwright's focus emulation (see above).
        plainContext : browser.contexts()[0],
        async close() {
            await browser.close().catch(() => {});
            const group = (signal) => {
                try {
                    process.kill(-child.pid, signal);
                } catch {
                    // the group has ended
                }
            };
            group("SIGTERM");
            await Promise.race([ exited, new Promise((resolve) => setTimeout(resolve, 5000)) ]);
            group("SIGKILL");
            try {
                rmSync(profile, {recursive : true, force : true, maxRetries : 5, retryDelay : 100});
            } catch (error) {
                console.log(`# chromium's profile ${profile} is left behind: ${error.code}`);
            }
        },
    };
}

// Runs in every page before the page's own scripts. It keeps, for the tests:
// - every line the game writes to window.bramblewardFrameLog, with the page's clock at that
//   moment (the property stays a plain value to the page: it reads back what was written);
// - the page's visibility and focus changes, with the frame number at each;
// - every AudioContext made, and what each sends to its speakers, tapped by an analyser.
export function instrumentPage() {
    const test = {
        sets : 0,    // lines written
        frames : [], // the FRAME of each well-formed line, in order
        times : [],  // performance.now() at each
        states : [], // the STATE of each
        last : undefined,
        badLine : null,   // the first line not of the frame log's form
        gap : null,       // the first place where FRAME did not go up by one
        hiddenFrames : 0, // lines written while the page was hidden
        changes : [],     // [what, performance.now(), frame] for visibility and focus changes
        contexts : [],    // the AudioContexts
        taps : [],        // an AnalyserNode per context, fed whatever reaches its destination
        loadingShownAtStart : null, // #loading shown when the document was parsed
        keys : [], // [kind, code, defaultPrevented] after the page's listeners (recordKeys())
    };
    const lineForm = /^(\d+) (\d+) (\d+) (-?\d+\.\d) (-?\d+\.\d) (\d+)$/;
    Object.defineProperty(window, "__bramblewardTest", {value : test});
    Object.defineProperty(window, "bramblewardFrameLog", {
        configurable : true,
        enumerable : true,
        get() { return test.last; },
        set(line) {
            const now = performance.now();
            test.last = line;
            test.sets += 1;
            const parts = typeof line === "string" ? lineForm.exec(line) : null;
            if (!parts) {
                if (test.badLine === null) test.badLine = String(line);
                return;
            }
            const frame = Number(parts[1]);
            const previous = test.frames.length ? test.frames[test.frames.length - 1] : 0;
            if (frame !== previous + 1 && test.gap === null) test.gap = `${previous} then ${frame}`;
            if (document.visibilityState === "hidden") test.hiddenFrames += 1;
            test.frames.push(frame);
            test.times.push(now);
            test.states.push(Number(parts[2]));
        },
    });
    // Whether the page still writes the frame log through the property kept here (and has not
    // put a property of its own in its place, which these records would not see).
    const ours = Object.getOwnPropertyDescriptor(window, "bramblewardFrameLog");
    test.logKept = () => {
        const now = Object.getOwnPropertyDescriptor(window, "bramblewardFrameLog");
        return !!now && now.set === ours.set && now.get === ours.get;
    };
    test.lastFrame = () => (test.frames.length ? test.frames[test.frames.length - 1] : 0);
    // The frame log's latest line as numbers, or null before the first frame.
    test.log = () => {
        const parts = typeof test.last === "string" ? lineForm.exec(test.last) : null;
        if (!parts) return null;
        const [frame, state, area, x, y, shots] = parts.slice(1).map(Number);
        return {frame, state, area, x, y, shots};
    };
    const change = (what) => test.changes.push([ what, performance.now(), test.lastFrame() ]);
    document.addEventListener("visibilitychange", () => change(document.visibilityState));
    window.addEventListener("blur", () => change("blur"));
    window.addEventListener("focus", () => change("focus"));
    document.addEventListener("DOMContentLoaded", () => {
        const loading = document.getElementById("loading");
        test.loadingShownAtStart = !!loading && getComputedStyle(loading).display !== "none";
    });
    // Keys as they leave the page's own listeners (registered later than any of the game's).
    test.recordKeys = () => {
        for (const kind of ["keydown", "keyup"])
            window.addEventListener(
                kind, (event) => test.keys.push([ kind, event.code, event.defaultPrevented ]));
    };

    // The sound: every connection to a context's speakers also feeds that context's analyser.
    const Real = window.AudioContext || window.webkitAudioContext;
    if (Real) {
        const tapOf = (context) => {
            let index = test.contexts.indexOf(context);
            if (index < 0) {
                test.contexts.push(context);
                const analyser = context.createAnalyser();
                analyser.fftSize = 2048;
                test.taps.push(analyser);
                index = test.contexts.length - 1;
            }
            return test.taps[index];
        };
        class TappedAudioContext extends Real {
            constructor(...args) {
                super(...args);
                tapOf(this);
            }
        }
        window.AudioContext = TappedAudioContext;
        if (window.webkitAudioContext) window.webkitAudioContext = TappedAudioContext;
        const connect = AudioNode.prototype.connect;
        AudioNode.prototype.connect = function(target, ...rest) {
            const made = connect.call(this, target, ...rest);
            if (target instanceof AudioDestinationNode)
                connect.call(this, tapOf(target.context), rest.length ? rest[0] : 0);
            return made;
        };
        const samples = new Float32Array(2048);
        // The loudest sample that reached the speakers in the last 2048 samples, of any
        // context, and the contexts' states.
        test.sound = () => {
            let peak = 0;
            for (const analyser of test.taps) {
                analyser.getFloatTimeDomainData(samples);
                for (const sample of samples)
                    peak = Math.max(peak, Math.abs(sample));
            }
            return {peak, states : test.contexts.map((context) => context.state)};
        };
    }
}

// Watches a page's errors: uncaught exceptions, console errors, failed requests and answers
// of 400 and more. `problems(allowed)` lists those that `allowed` (a function of a message)
// does not excuse.
export function watchPage(page) {
    const seen = {errors : [], console : [], requests : []};
    page.on("pageerror", (error) => seen.errors.push(`uncaught ${error.name}: ${error.message}`));
    page.on("console", (message) => {
        seen.console.push(
            {type : message.type(), text : message.text(), url : message.location().url});
    });
    page.on("request", (request) => seen.requests.push(new URL(request.url()).pathname));
    const failed = [];
    page.on("requestfailed",
            (request) =>
                failed.push(`${new URL(request.url()).pathname}: ${request.failure()?.errorText}`));
    page.on("response", (response) => {
        if (response.status() >= 400)
            failed.push(`${new URL(response.url()).pathname}: ${response.status()}`);
    });
    seen.failed = failed;
    seen.problems = (allowed = () => false) => [...seen.errors,
                                                ...seen.console.filter((m) => m.type === "error")
                                                    .map((m) => `console error: ${m.text}`),
                                                ...failed.map((f) => `request ${f}`),
    ].filter((problem) => !allowed(problem));
    return seen;
}

// Waits in the page until `predicate(log, test, arg)` holds, with the frame log's latest line
// as numbers (null before the first frame) and the page's record; returns the line then.
// `what` names the wait in the message of a hang; `gameMs`, the time the game itself takes to
// get there, if any, lengthens the wait.
export async function waitForLog(page, what, predicate, arg, gameMs = 0) {
    try {
        await page.waitForFunction(([ source, value ]) => {
            const test = window.__bramblewardTest;
            // eslint-disable-next-line no-new-func
            return new Function("log", "test", "arg",
                                `return (${source})(log, test, arg);`)(test.log(), test, value);
        }, [ predicate.toString(), arg ], {timeout : hangMs + gameMs, polling : 10});
    } catch (error) {
        const last =
            await page.evaluate(() => window.__bramblewardTest.last).catch(() => "(page gone)");
        throw new Error(`${what}: not within ${
            (hangMs + gameMs) / 1000} s (the frame log's last line: ${JSON.stringify(last)})`);
    }
    return page.evaluate(() => window.__bramblewardTest.log());
}

// Waits until the frame log has gone `count` frames beyond `frame`.
export function waitFrames(page, frame, count, what) {
    return waitForLog(page, what || `${count} frames after frame ${frame}`,
                      (log, test, [ from, n ]) => !!log && log.frame >= from + n, [ frame, count ]);
}

// The rectangle the 640 x 480 picture takes in a canvas of w x h pixels: as large as fits at
// 4:3, on whole pixels, centred (src/media/window_fit.cpp's placePicture).
export function pictureRect(w, h) {
    let width = w;
    let height = h;
    if (w * 480 <= h * 640)
        height = Math.max(1, Math.floor((w * 480) / 640));
    else
        width = Math.max(1, Math.floor((h * 640) / 480));
    return {x : Math.floor((w - width) / 2), y : Math.floor((h - height) / 2), width, height};
}

// Reads a screenshot (PNG bytes) in the analysis page: how many pixels outside `rect` are not
// black, the box of the non-black pixels, and how far the pixels inside `rect` are from the
// reference picture (PNG bytes) scaled into it without smoothing: the mean difference per
// channel (0-255) and the share of pixels that differ by more than 96 in some channel.
export async function readPicture(analysisPage, shot, rect, reference) {
    return analysisPage.evaluate(async ([ shotBase64, box, referenceBase64 ]) => {
        const decode = async (base64) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            return createImageBitmap(new Blob([ bytes ], {type : "image/png"}),
                                     {colorSpaceConversion : "none", premultiplyAlpha : "none"});
        };
        const pixels = (bitmap, width, height, smooth) => {
            const canvas = new OffscreenCanvas(width, height);
            const context = canvas.getContext("2d", {willReadFrequently : true});
            context.imageSmoothingEnabled = smooth;
            context.drawImage(bitmap, 0, 0, width, height);
            return context.getImageData(0, 0, width, height).data;
        };
        const image = await decode(shotBase64);
        const {width, height} = image;
        const data = pixels(image, width, height, false);
        let outside = 0;
        let minX = width, minY = height, maxX = -1, maxY = -1;
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const i = 4 * (y * width + x);
                if (Math.max(data[i], data[i + 1], data[i + 2]) <= 12) continue;
                minX = Math.min(minX, x);
                maxX = Math.max(maxX, x);
                minY = Math.min(minY, y);
                maxY = Math.max(maxY, y);
                if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height)
                    outside += 1;
            }
        }
        const result = {
            width,
            height,
            outside,
            bounds : maxX < 0
                         ? null
                         : {x : minX, y : minY, width : maxX - minX + 1, height : maxY - minY + 1}
        };
        if (referenceBase64) {
            const reference = pixels(await decode(referenceBase64), box.width, box.height, false);
            let sum = 0;
            let far = 0;
            for (let y = 0; y < box.height; ++y) {
                for (let x = 0; x < box.width; ++x) {
                    const i = 4 * ((y + box.y) * width + x + box.x);
                    const j = 4 * (y * box.width + x);
                    let most = 0;
                    for (let c = 0; c < 3; ++c) {
                        const d = Math.abs(data[i + c] - reference[j + c]);
                        sum += d;
                        most = Math.max(most, d);
                    }
                    if (most > 96) far += 1;
                }
            }
            result.meanDifference = sum / (3 * box.width * box.height);
            result.farShare = far / (box.width * box.height);
        }
        return result;
    }, [ shot.toString("base64"), rect, reference ? reference.toString("base64") : null ]);
}

// Figures for the closing lines: printed as they come and once more at the end.
export const figures = [];
export function figure(text) {
    figures.push(text);
    console.log(`# figure: ${text}`);
}
