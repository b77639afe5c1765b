// The browser build's page, played in Debian's headless chromium: what a player sees, the
// keys, the pace, the sound, a hidden or unfocused page, Escape, bad data and a browser
// without WebGL. Run by scripts/web/test (its section 5), which installs playwright-core and
// chromium and builds the site first:
//
//   node tests/web/page/run.mjs
//
// Every wait is for the event itself (a frame number or state in the frame log, a notice
// shown, a console line); the timeouts (E2E_HANG_SECONDS) only catch hangs. One browser
// serves all the tests, each in a context of its own; the rate without a frame-rate limit
// and the browser without WebGL have a browser each.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {
    cpSync,
    existsSync,
    mkdirSync,
    mkdtempSync,
    readFileSync,
    rmSync,
    symlinkSync,
    writeFileSync
} from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {after, before, describe, it} from "node:test";

import {startServer} from "../../../scripts/web/serve.mjs";

import {
    figure,
    figures,
    hangMs,
    instrumentPage,
    launchBrowser,
    pictureRect,
    readPicture,
    root,
    screenshots,
    site,
    waitForLog,
    waitFrames,
    watchPage
} from "./harness.mjs";

const serveScript = path.join(root, "scripts", "web", "serve");
// A test that hangs somewhere no wait of its own catches (a call into the page) still ends.
const kTest = {
    timeout : 4 * hangMs + 30000
};
const titlePicture = () => readFileSync(path.join(site, "data", "images", "title.png"));

// --- the server --------------------------------------------------------------------------

// Runs scripts/web/serve with `args`; resolves to { child, firstLine } once it printed its
// first line, or { status, stderr } if it ended first.
function runServe(args) {
    const child = spawn(serveScript, args, {stdio : [ "ignore", "pipe", "pipe" ]});
    let stdout = "";
    let stderr = "";
    child.stderr.on("data", (data) => (stderr += data));
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
            child.kill();
            reject(new Error(
                `scripts/web/serve ${args.join(" ")} printed no line in ${hangMs / 1000} s`));
        }, hangMs);
        child.stdout.on("data", (data) => {
            stdout += data;
            if (stdout.includes("\n")) {
                clearTimeout(timer);
                resolve({child, firstLine : stdout.split("\n")[0]});
            }
        });
        child.once("exit", (status) => {
            clearTimeout(timer);
            resolve({status, stderr});
        });
    });
}

async function stopServe(child) {
    const ended = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    return ended;
}

// A request with the path exactly as given (no clean-up of ".." on the way).
function get(base, rawPath, method = "GET") {
    const {hostname, port} = new URL(base);
    return new Promise((resolve, reject) => {
        const request = http.request({hostname, port, path : rawPath, method}, (response) => {
            const chunks = [];
            response.on("data", (chunk) => chunks.push(chunk));
            response.on("end", () => resolve({
                                   status : response.statusCode,
                                   type : response.headers["content-type"],
                                   length : response.headers["content-length"],
                                   location : response.headers.location,
                                   body : Buffer.concat(chunks)
                               }));
        });
        request.on("error", reject);
        request.end();
    });
}

describe("scripts/web/serve", () => {
    let fixture;
    before(() => {
        // A small site, and beside it a secret that no path may reach.
        fixture = mkdtempSync(path.join(os.tmpdir(), "brambleward-serve-"));
        const folder = path.join(fixture, "site");
        mkdirSync(path.join(folder, "data", "sound"), {recursive : true});
        mkdirSync(path.join(folder, "data", "images"));
        writeFileSync(path.join(folder, "index.html"), "<!DOCTYPE html><title>t</title>");
        writeFileSync(path.join(folder, "brambleward.js"), "// js");
        writeFileSync(path.join(folder, "brambleward.wasm"), Buffer.from([ 0, 97, 115, 109 ]));
        writeFileSync(path.join(folder, "data", "Eurostib.TTF"), "font");
        writeFileSync(path.join(folder, "data", "sound", "poppy.wav"), "RIFF");
        writeFileSync(path.join(folder, "data", "images", "title.png"), "PNG");
        writeFileSync(path.join(folder, "favicon.png"), "PNG");
        writeFileSync(path.join(folder, "LICENSE.txt"), "licence");
        writeFileSync(path.join(fixture, "secret.txt"), "secret");
        symlinkSync(path.join(fixture, "secret.txt"), path.join(folder, "out.txt"));
        symlinkSync(fixture, path.join(folder, "up"));
        symlinkSync(path.join(folder, "data"), path.join(folder, "pack"));
    });
    after(() => rmSync(fixture, {recursive : true, force : true}));

    it("serves each file with its type, a folder as its index.html, and nothing outside the site",
       kTest, async () => {
           const served = await runServe([ "--site", path.join(fixture, "site"), "0" ]);
           assert.ok(served.child, `the server did not start: ${served.stderr}`);
           try {
               assert.match(served.firstLine, /^http:\/\/127\.0\.0\.1:[1-9]\d*\/$/);
               const cases = [
                   // path, status, type (a prefix of it)
                   [ "/", 200, "text/html" ],
                   [ "/index.html", 200, "text/html" ],
                   [ "/index.html?framelog", 200, "text/html" ],
                   [ "/brambleward.js", 200, "text/javascript" ],
                   [ "/brambleward.wasm", 200, "application/wasm" ],
                   [ "/data/Eurostib.TTF", 200, "font/ttf" ],
                   [ "/data/sound/poppy.wav", 200, "audio/wav" ],
                   [ "/data/images/title.png", 200, "image/png" ],
                   [ "/favicon.png", 200, "image/png" ],
                   [ "/LICENSE.txt", 200, "text/plain" ],
                   [ "/pack/sound/poppy.wav", 200, "audio/wav" ], // a link inside the site
                   [ "/data", 301 ],
                   [ "/data/", 404 ], // a folder without an index
                   [ "/no-such-file.png", 404 ],
                   [ "/../secret.txt", 403 ],
                   [ "/data/../../secret.txt", 403 ],
                   [ "/%2e%2e/secret.txt", 403 ],
                   [ "/data/%2E%2E/%2E%2E/secret.txt", 403 ],
                   [ "/out.txt", 403 ],       // a link to a file outside
                   [ "/up/secret.txt", 403 ], // through a link to a folder outside
                   [ "/%ZZ", 400 ],
                   [ "/a%00b", 400 ],
               ];
               for (const [rawPath, status, type] of cases) {
                   const answer = await get(served.firstLine, rawPath);
                   assert.equal(answer.status, status, `${rawPath}: status`);
                   if (type)
                       assert.ok(answer.type?.startsWith(type), `${rawPath}: type ${answer.type}`);
                   assert.ok(!answer.body.toString().includes("secret"),
                             `${rawPath} gave the file outside`);
               }
               const folder = await get(served.firstLine, "/data");
               assert.equal(folder.location, "/data/");
               const head = await get(served.firstLine, "/brambleward.wasm", "HEAD");
               assert.deepEqual([ head.status, head.length, head.body.length ], [ 200, "4", 0 ]);
               assert.equal((await get(served.firstLine, "/index.html", "POST")).status, 405);
           } finally {
               await stopServe(served.child);
           }
       });

    it("takes a free port unless given one, and says in one line what is wrong", kTest,
       async () => {
           const first = await runServe([ "--site", path.join(fixture, "site") ]);
           assert.ok(first.child, `the server did not start: ${first.stderr}`);
           try {
               const port = new URL(first.firstLine).port;
               const cases = [
                   // arguments, exit status, what the line says (in the game's words)
                   [ [ "abc" ], 2, /port/], [ [ "70000" ], 2, /port/],
                   [ [ "--bogus" ], 2, /--bogus/],
                   [ [ "--site", path.join(fixture, "none") ], 1, /no site/],
                   [
                       [ "--site", path.join(fixture, "site"), port ], 1, new RegExp(port)
                   ], // in use
               ];
               for (const [args, status, said] of cases) {
                   const run = await runServe(args);
                   if (run.child) await stopServe(run.child);
                   assert.equal(run.status, status, `serve ${args.join(" ")}: status`);
                   const lines = run.stderr.trimEnd().split("\n");
                   assert.equal(lines.length, 1,
                                `serve ${args.join(" ")} said ${JSON.stringify(run.stderr)}`);
                   assert.match(lines[0], said);
               }
           } finally {
               await stopServe(first.child);
           }
       });
});

// --- the page ----------------------------------------------------------------------------

let served;   // scripts/web/serve on build-web/site
let main;     // the browser most tests share
let analysis; // a blank page in it, where screenshots are read back

before(async () => {
    assert.ok(existsSync(path.join(site, "index.html")),
              `no site in ${site} (scripts/web/build makes it)`);
    const started = await runServe([ "--site", site ]);
    assert.ok(started.child, `scripts/web/serve did not start: ${started.stderr}`);
    served = {child : started.child, url : started.firstLine};
    main = await launchBrowser("main");
    await main.plainContext.addInitScript(instrumentPage);
    analysis = await (await main.browser.newContext()).newPage();
    mkdirSync(screenshots, {recursive : true});
});

after(async () => {
    try {
        await main?.close();
    } finally {
        if (served) await stopServe(served.child);
    }
    if (figures.length)
        console.log(`# the page's figures:\n${figures.map((f) => `#   ${f}`).join("\n")}`);
});

// Opens the game's page in a context of its own in `browser` (context options: viewport)
// and runs `body({ page, seen, context })`; then checks that the page had no errors but those
// `allowed` excuses, and closes the context. `metrics` ({ width, height, deviceScaleFactor })
// sizes the page through its DevTools session before it opens (as screenshot() sees it).
async function withGame(options, body) {
    const {
        browser = main,
        query = "?framelog",
        url = served.url,
        allowed,
        metrics,
        ...contextOptions
    } = options;
    const context = await browser.browser.newContext(contextOptions);
    try {
        await context.addInitScript(instrumentPage);
        const page = await context.newPage();
        const seen = watchPage(page);
        if (metrics)
            await (await session(page))
                .send("Emulation.setDeviceMetricsOverride", {...metrics, mobile : false});
        await page.goto(url + query);
        await body({page, seen, context});
        assert.deepEqual(seen.problems(allowed), [], "the page's errors");
    } finally {
        await context.close();
    }
}

// A DevTools session of our own on the page, one for each page.
const sessions = new WeakMap();
async function session(page) {
    if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
    return sessions.get(page);
}

// Waits for the title screen, drawn (a few frames in state 0).
const waitForTitle = (page) =>
    waitForLog(page, "the title screen", (log) => !!log && log.state === 0 && log.frame >= 3);

// From the title, Space starts the story; returns the frame log's line in the story.
async function startStory(page) {
    await waitForTitle(page);
    await page.keyboard.press("Space");
    return waitForLog(page, "the story after Space", (log) => !!log && log.state === 8);
}

const noticeShown = (page, id) => page.evaluate((id) => {
    const notice = document.getElementById(id);
    return !!notice && getComputedStyle(notice).display !== "none" &&
           notice.getBoundingClientRect().height > 0;
}, id);

describe("the page", () => {
    it("is the game's own: titled Brambleward, black, the loading notice until the first frame",
       kTest, async () => {
           await withGame({}, async ({page, seen}) => {
               assert.equal(await page.title(), "Brambleward");
               assert.equal(
                   await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
                   "rgb(0, 0, 0)");
               await waitForTitle(page);
               const record = await page.evaluate(() => {
                   const test = window.__bramblewardTest;
                   return {loadingAtStart : test.loadingShownAtStart, firstAt : test.times[0]};
               });
               assert.equal(record.loadingAtStart, true, "#loading is shown while the data loads");
               for (const id of ["loading", "no-webgl", "closed"])
                   assert.equal(await noticeShown(page, id), false, `#${id} is hidden in play`);
               figure(`time from opening the page to its first frame (F=1), on localhost: ${
                   Math.round(record.firstAt)} ms`);
               // The data pack's files under their own names, each fetched by itself.
               for (const file of ["Eurostib.TTF", "images/title.png", "sound/poppy.wav",
                                   "sound/pluck1.wav"])
                   assert.ok(seen.requests.includes(`/data/${file}`),
                             `the page fetched data/${file}`);
               const icon = await page.evaluate(async () => {
                   const link = document.querySelector('link[rel~="icon"]');
                   const answer = link && (await fetch(link.href));
                   return answer &&
                          {status : answer.status, type : answer.headers.get("content-type")};
               });
               assert.deepEqual(icon, {status : 200, type : "image/png"}, "the favicon");
           });
       });

    it("keeps the frame log's line every frame with ?framelog, and never sets it without", kTest,
       async () => {
           await withGame({}, async ({page}) => {
               await waitFrames(page, 0, 120);
               const test = await page.evaluate(() => {
                   const t = window.__bramblewardTest;
                   return {
                       first : t.frames[0],
                       badLine : t.badLine,
                       gap : t.gap,
                       sets : t.sets,
                       count : t.frames.length,
                       kept : t.logKept()
                   };
               });
               assert.equal(test.badLine, null, "every line is FRAME STATE AREA X Y SHOTS");
               assert.equal(test.first, 1, "the first line is frame 1's");
               assert.equal(test.gap, null, "one line for every frame, none left out");
               assert.equal(test.sets, test.count);
               assert.ok(test.kept,
                         "window.bramblewardFrameLog is a plain property, set each frame");
           });
           await withGame({query : ""}, async ({page}) => {
               // The game runs (its loading notice gone, its canvas backed); 120 animation frames
               // on, nothing has been written.
               await page.waitForSelector("#loading", {state : "hidden", timeout : hangMs});
               await page.evaluate(() => new Promise((resolve) => {
                                       let left = 120;
                                       const tick = () =>
                                           (--left > 0 ? requestAnimationFrame(tick) : resolve());
                                       requestAnimationFrame(tick);
                                   }));
               assert.deepEqual(
                   await page.evaluate(
                       () => [window.__bramblewardTest.sets, window.__bramblewardTest.logKept()]),
                   [ 0, true ], "window.bramblewardFrameLog set without ?framelog");
           });
       });
});

// --- the picture -------------------------------------------------------------------------

// A screenshot of what the page shows now, in device pixels, through our own session (a
// device pixel ratio other than 1 is set there too: see withGame's `metrics`).
async function screenshot(page) {
    const {data} = await (await session(page)).send("Page.captureScreenshot", {format : "png"});
    return Buffer.from(data, "base64");
}

// Takes a screenshot of the page (device pixels) and checks that it shows `reference` (PNG
// bytes, none: only where the picture lies) in the 640 x 480 picture's place, black around.
async function checkPicture(page, what, reference, saveAs) {
    const size = await page.evaluate(() => ({
                                         width : document.getElementById("canvas").width,
                                         height : document.getElementById("canvas").height,
                                         innerWidth,
                                         innerHeight,
                                         ratio : devicePixelRatio
                                     }));
    assert.deepEqual(
        [ size.width, size.height ],
        [ Math.round(size.innerWidth * size.ratio), Math.round(size.innerHeight * size.ratio) ],
        `${what}: the canvas is backed by device pixels`);
    const shot = await screenshot(page);
    if (saveAs) writeFileSync(path.join(screenshots, saveAs), shot);
    const rect = pictureRect(size.width, size.height);
    const seen = await readPicture(analysis, shot, rect, reference);
    assert.deepEqual([ seen.width, seen.height ], [ size.width, size.height ],
                     `${what}: the screenshot's size`);
    assert.equal(seen.outside, 0,
                 `${what}: black around the picture at ${
                     JSON.stringify(rect)} (box of what is not: ${JSON.stringify(seen.bounds)})`);
    assert.ok(seen.bounds, `${what}: the picture is there`);
    if (reference) {
        assert.ok(seen.meanDifference < 10 && seen.farShare < 0.02,
                  `${what}: the title picture in its place ${
                      JSON.stringify(rect)}: mean difference ${seen.meanDifference.toFixed(1)}, ${
                      (100 * seen.farShare).toFixed(1)}% of the pixels far off`);
    }
    return seen;
}

describe("the picture", () => {
    it("shows the title picture at 4:3, centred in a wide viewport, black around", kTest,
       async () => {
           await withGame({viewport : {width : 1600, height : 960}}, async ({page}) => {
               await waitForTitle(page);
               await checkPicture(page, "1600 x 960", titlePicture(), "title.png");
           });
       });

    it("backs the canvas with device pixels at devicePixelRatio 2, and follows resizes", kTest,
       async () => {
           await withGame(
               {metrics : {width : 800, height : 480, deviceScaleFactor : 2}}, async ({page}) => {
                   await waitForTitle(page);
                   await checkPicture(page, "800 x 480 at ratio 2", titlePicture());
                   const cdp = await session(page);
                   const sizes = [
                       // CSS pixels and the device pixel ratio; the picture fits by its height, by
                       // its width, at a whole and at a broken scale
                       [ 1000, 600, 2 ],
                       [ 600, 800, 2 ],
                       [ 700, 500, 3 ], // a new ratio, as zooming or moving to another screen gives
                       [ 1280, 720, 1 ],
                   ];
                   for (const [width, height, ratio] of sizes) {
                       await cdp.send("Emulation.setDeviceMetricsOverride",
                                      {width, height, deviceScaleFactor : ratio, mobile : false});
                       await page
                           .waitForFunction(
                               ([ w, h ]) => {
                                   const canvas = document.getElementById("canvas");
                                   return canvas.width === w && canvas.height === h;
                               },
                               [ Math.round(width * ratio), Math.round(height * ratio) ],
                               {timeout : hangMs, polling : 10})
                           .catch(async () => assert.fail(
                                      `${width} x ${height} at ratio ${ratio}: the canvas stayed ${
                                          await page.evaluate(
                                              () => `${document.getElementById("canvas").width} x ${
                                                  document.getElementById("canvas").height}`)}`));
                       const now = await page.evaluate(() => window.__bramblewardTest.lastFrame());
                       await waitFrames(page, now, 3);
                       await checkPicture(page, `${width} x ${height} at ratio ${ratio}`,
                                          titlePicture());
                   }
               });
       });
});

// --- the keys ----------------------------------------------------------------------------

describe("the keys", () => {
    it("reach the game without a click, and the game's keys do nothing else in the page", kTest,
       async () => {
           await withGame({}, async ({page}) => {
               await waitForTitle(page);
               // Nothing focused in the page: the keys still reach the game.
               await page.evaluate(() => {
                   document.activeElement?.blur();
                   window.__bramblewardTest.recordKeys();
               });
               await page.keyboard.press("Space");
               await waitForLog(page, "the story after Space with nothing focused",
                                (log) => log.state === 8);
               const keys =
                   [ "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "KeyX", "Space", "KeyP" ];
               for (const key of keys)
                   await page.keyboard.press(key);
               const recorded = await page.evaluate(() => window.__bramblewardTest.keys);
               for (const key of keys) {
                   const down =
                       recorded.find(([ kind, code ]) => kind === "keydown" && code === key);
                   assert.ok(down, `${key} reached the page`);
                   assert.equal(
                       down[2], true,
                       `${key}: its keydown's default (scrolling, the browser's shortcut) is prevented`);
               }
           });
       });

    it("Space starts the story from the title, and does nothing in the story", kTest, async () => {
        await withGame({}, async ({page}) => {
            const title = await waitForTitle(page);
            const story = await startStory(page);
            assert.ok(story.frame > title.frame);
            await page.keyboard.press("Space");
            const later = await waitFrames(page, story.frame, 30);
            assert.equal(later.state, 8, "Space in the story");
            // Frame 1 loads Area 1 and ends on the title; the title waits for Space.
            const states = await page.evaluate(() => window.__bramblewardTest.states);
            assert.deepEqual(states.filter((s, i) => i === 0 || s !== states[i - 1]), [ 0, 8 ],
                             "the states frame by frame: the title, then the story");
        });
    });

    it("the arrows move the player while held, and stop when let go; a tap is a step", kTest,
       async () => {
           await withGame({}, async ({page}) => {
               const story = await startStory(page);
               // A key pressed and let go between two frames still counts in the next: Ivette
               // moves one step of 1.6, or a few more where frames ran while it was down (a
               // busy machine's animation frame may run several), and stands once it is let go.
               await page.keyboard.press("ArrowRight");
               const tapAt = await page.evaluate(() => window.__bramblewardTest.lastFrame());
               const tapped = await waitFrames(page, tapAt, 2);
               const steps = (tapped.x - story.x) / 1.6;
               assert.ok(tapped.y === story.y && steps > 0.999 &&
                             Math.abs(steps - Math.round(steps)) < 1e-3,
                         `a tap of ArrowRight from (${story.x}, ${story.y}) gave (${tapped.x}, ${
                             tapped.y})`);
               const stood = await waitFrames(page, tapped.frame, 10);
               assert.equal(stood.x, tapped.x, "the player stands after a tap");
               const cases = [
                   // key, the coordinate it moves, the direction (the player starts at 40, 128)
                   [ "ArrowRight", "x", +1 ],
                   [ "ArrowDown", "y", +1 ],
                   [ "ArrowLeft", "x", -1 ],
                   [ "ArrowUp", "y", -1 ],
               ];
               for (const [key, axis, sign] of cases) {
                   const other = axis === "x" ? "y" : "x";
                   const before = await page.evaluate(() => window.__bramblewardTest.log());
                   await page.keyboard.down(key);
                   const moved =
                       await waitForLog(page, `${key} moving the player`,
                                        (log, test, [ a, s, from ]) => s * (log[a] - from) >= 10,
                                        [ axis, sign, before[axis] ]);
                   await page.keyboard.up(key);
                   assert.equal(moved[other], before[other], `${key} moves along ${axis} only`);
                   // Let go (the page has taken the key's release): the next frame sees it, and
                   // from then on the player stands.
                   const upAt = await page.evaluate(() => window.__bramblewardTest.lastFrame());
                   const released = await waitFrames(page, upAt, 2);
                   const still = await waitFrames(page, released.frame, 10);
                   assert.equal(still[axis], released[axis],
                                `the player stops when ${key} is let go`);
               }
           });
       });

    it("X fires while held", kTest, async () => {
        await withGame({}, async ({page}) => {
            const story = await startStory(page);
            assert.equal(story.shots, 0);
            await page.keyboard.down("KeyX");
            await waitForLog(page, "a shot while X is held", (log) => log.shots > 0);
            await page.keyboard.up("KeyX");
        });
    });

    it("P pauses and resumes: the frames go on, the play field stands", kTest, async () => {
        await withGame({}, async ({page}) => {
            await startStory(page);
            await page.keyboard.press("KeyP");
            const paused = await waitForLog(page, "the pause after P", (log) => log.state === 15);
            // Paused, the frames are counted on and the player does not move.
            await page.keyboard.down("ArrowRight");
            const later = await waitFrames(page, paused.frame, 30);
            await page.keyboard.up("ArrowRight");
            assert.deepEqual([ later.state, later.x, later.y ], [ 15, paused.x, paused.y ],
                             "the pause holds");
            // P held down: the browser repeats its key press, and the game takes none of the
            // repeats (a repeat would resume the game, the next pause it again).
            await page.keyboard.down("KeyP");
            const resumed =
                await waitForLog(page, "the story again after P", (log) => log.state === 8);
            for (let repeat = 0; repeat < 5; ++repeat) {
                await page.keyboard.down("KeyP"); // a repeat: KeyP is down already
                await waitFrames(page, resumed.frame + 2 * repeat, 2);
            }
            await page.keyboard.up("KeyP");
            const after = await waitFrames(page, resumed.frame + 10, 3);
            const states = await page.evaluate(() => window.__bramblewardTest.states);
            assert.deepEqual([ after.state, states.slice(resumed.frame - 1).includes(15) ],
                             [ 8, false ], "the repeats of a held P change nothing");
        });
    });
});

// --- a hidden or unfocused page ----------------------------------------------------------

describe("losing the page", () => {
    it("a hidden page pauses the game and runs no frames; shown again, no frames catch up", kTest,
       async () => {
           // A page of the plain context: it is hidden as in a player's browser.
           const page = await main.plainContext.newPage();
           const seen = watchPage(page);
           const cdp = await main.plainContext.newCDPSession(page);
           const {windowId} = await cdp.send("Browser.getWindowForTarget");
           const windowState = (state) =>
               cdp.send("Browser.setWindowBounds", {windowId, bounds : {windowState : state}});
           let other;
           const ways = [
               // how the page is hidden, and how it is shown again
               [ "minimised", () => windowState("minimized"), () => windowState("normal") ],
               [
                   "behind another tab", async () => (other = await main.plainContext.newPage()),
                   async () => {
                       await other.close();
                       await page.bringToFront();
                   }
               ],
           ];
           try {
               await page.goto(served.url + "?framelog");
               const story = await startStory(page);
               await waitFrames(page, story.frame, 10);
               for (const [way, hide, show] of ways) {
                   await hide();
                   await page.waitForFunction(() => document.visibilityState === "hidden", null,
                                              {timeout : hangMs, polling : 20});
                   // One second of the page's own clock, hidden.
                   const hidden = await page.evaluate(
                       () => new Promise((resolve) => {
                           const test = window.__bramblewardTest;
                           const from = {at : performance.now(), frame : test.lastFrame()};
                           setTimeout(() => resolve({
                                          from,
                                          to : {at : performance.now(), frame : test.lastFrame()},
                                          hiddenFrames : test.hiddenFrames
                                      }),
                                      1000);
                       }));
                   assert.equal(hidden.to.frame, hidden.from.frame,
                                `${way}: frames while hidden for ${
                                    Math.round(hidden.to.at - hidden.from.at)} ms`);
                   assert.equal(hidden.hiddenFrames, 0, `${way}: frames while hidden`);
                   await show();
                   // Shown again: 30 frames on, no more than the time since allows.
                   const shownAt =
                       await page
                           .waitForFunction(
                               () => {
                                   const test = window.__bramblewardTest;
                                   const shown =
                                       test.changes.filter(([ what ]) => what === "visible").pop();
                                   return shown && test.lastFrame() >= shown[2] + 30 &&
                                          {shown, frame : test.lastFrame(), at : performance.now()};
                               },
                               null, {timeout : hangMs, polling : 10})
                           .then((handle) => handle.jsonValue());
                   const [, shownTime, shownFrame] = shownAt.shown;
                   const allowed = Math.floor(((shownAt.at - shownTime) * 60) / 1000) + 3;
                   assert.ok(
                       shownAt.frame - shownFrame <= allowed,
                       `${way}: ${shownAt.frame - shownFrame} frames in the ${
                           Math.round(shownAt.at -
                                      shownTime)} ms after the page was shown again (at most ${
                           allowed}): frames caught up`);
                   const now = await page.evaluate(() => window.__bramblewardTest.log());
                   assert.equal(now.state, 15,
                                `${way}: the game is paused after the page was hidden`);
                   const later = await waitFrames(page, now.frame, 30);
                   assert.equal(later.state, 15, `${way}: only P resumes`);
                   await page.keyboard.press("KeyP");
                   await waitForLog(page, `${way}: the story again after P`,
                                    (log) => log.state === 8);
               }
               assert.deepEqual(seen.problems(), [], "the page's errors");
           } finally {
               await other?.close().catch(() => {});
               await page.close();
           }
       });

    it("a page that loses the focus pauses the game, which plays on only after P", kTest,
       async () => {
           await withGame({}, async ({page}) => {
               const story = await startStory(page);
               await waitFrames(page, story.frame, 10);
               // playwright tells the page it has the focus whatever happens; without that, a
               // minimised window loses it for real, while the page stays visible for playwright's
               // sake (its animation frames may stop meanwhile: the window is given back at once).
               const cdp = await session(page);
               await cdp.send("Emulation.setFocusEmulationEnabled", {enabled : false});
               const {windowId} = await cdp.send("Browser.getWindowForTarget");
               await cdp.send("Browser.setWindowBounds",
                              {windowId, bounds : {windowState : "minimized"}});
               await page.waitForFunction(() => !document.hasFocus(), null,
                                          {timeout : hangMs, polling : 20});
               await cdp.send("Browser.setWindowBounds",
                              {windowId, bounds : {windowState : "normal"}});
               await page.waitForFunction(() => document.hasFocus(), null,
                                          {timeout : hangMs, polling : 20});
               const changes = await page.evaluate(
                   () => window.__bramblewardTest.changes.map(([ what ]) => what));
               assert.ok(changes.includes("blur") && !changes.includes("hidden"),
                         `the window lost the focus and got it back, staying visible: ${changes}`);
               const paused = await waitForLog(page, "the pause after the focus was lost",
                                               (log) => log.state === 15);
               const later = await waitFrames(page, paused.frame, 30, "frames on in the pause");
               assert.equal(later.state, 15, "the focus back does not resume: only P does");
               await page.keyboard.press("KeyP");
               await waitForLog(page, "the story again after P", (log) => log.state === 8);
           });
       });
});

// --- the sound and Escape ----------------------------------------------------------------

// Waits until the game's sound is running and audible; returns the sound's record.
const waitForSound = (page, what) =>
    page.waitForFunction(
            () => {
                const sound = window.__bramblewardTest.sound?.();
                return sound && sound.states.includes("running") && sound.peak > 1e-3 && sound;
            },
            null, {timeout : hangMs, polling : 20})
        .then((handle) => handle.jsonValue())
        .catch(
            async () => assert.fail(`${what}: no sound within ${hangMs / 1000} s (${
                JSON.stringify(await page.evaluate(() => window.__bramblewardTest.sound?.()))})`));

// Waits until no sound reaches the speakers for half a second of the sound's own clock, or
// no sound runs at all.
const waitForSilence = (page, what) =>
    page.waitForFunction(
            () => {
                const test = window.__bramblewardTest;
                const sound = test.sound();
                const running = test.contexts.filter((c) => c.state === "running");
                if (!running.length) return true;
                const now = running[0].currentTime;
                if (sound.peak > 1e-4) test.loudAt = now;
                test.quietFrom ??= now;
                return now - Math.max(test.loudAt ?? 0, test.quietFrom) >= 0.5;
            },
            null, {timeout : hangMs, polling : 20})
        .catch(async () => assert.fail(`${what}: the sound plays on (${
                   JSON.stringify(await page.evaluate(() => window.__bramblewardTest.sound()))})`));

// Evaluates `expression` (a promise's value, by value) through a DevTools session of our own,
// which, unlike Playwright's calls, gives the page no gesture of the player's.
async function askWithoutGesture(page, expression) {
    const answer = await (await session(page)).send("Runtime.evaluate", {
        expression,
        awaitPromise : true,
        returnByValue : true,
        userGesture : false,
        timeout : hangMs,
    });
    if (answer.exceptionDetails)
        assert.fail(`the page could not answer: ${answer.exceptionDetails.text}`);
    return answer.result.value;
}

describe("the sound and Escape", () => {
    it("the sound starts with the first key (the title music is heard) and stops with Escape",
       kTest, async () => {
           await withGame({}, async ({page}) => {
               // Playwright's own calls into the page count as the player's gestures, and a
               // sound made after one may run at once; until the key, the page is asked only
               // through a DevTools session of ours, which is no gesture.
               const before = await askWithoutGesture(page, `new Promise((resolve) => {
                   const test = window.__bramblewardTest;
                   const look = () => {
                       const log = test.log();
                       if (log && log.state === 0 && log.frame >= 3)
                           resolve({...test.sound(),
                                    active: navigator.userActivation.hasBeenActive});
                       else
                           setTimeout(look, 10);
                   };
                   look();
               })`);
               assert.equal(before.active, false, "no gesture reached the page before the key");
               assert.ok(!before.states.includes("running"),
                         `no sound before a key (${before.states})`);
               await page.keyboard.press("ArrowDown"); // a key the title screen does not act on
               const sound = await waitForSound(page, "after the first key");
               figure(`the title music's loudest sample, after the first key: ${
                   sound.peak.toFixed(3)}`);
               assert.equal((await page.evaluate(() => window.__bramblewardTest.log())).state, 0);
               await page.keyboard.press("Escape");
               await page.waitForSelector("#closed", {state : "visible", timeout : hangMs});
               await waitForSilence(page, "after Escape");
           });
       });

    it("Escape ends the game: the closed notice, no more frames, and a new game from the notice",
       kTest, async () => {
           await withGame({}, async ({page}) => {
               const story = await startStory(page);
               await page.evaluate(() => window.__bramblewardTest.recordKeys());
               await page.keyboard.press("Escape");
               await page.waitForSelector("#closed", {state : "visible", timeout : hangMs});
               assert.match(await page.textContent("#closed"), /The game has closed\./);
               assert.equal(await noticeShown(page, "loading"), false, "#loading is hidden");
               // 30 animation frames of the page on, no frame of the game.
               const frames =
                   await page.evaluate(() => new Promise((resolve) => {
                                           const test = window.__bramblewardTest;
                                           const at = test.lastFrame();
                                           let left = 30;
                                           const tick = () =>
                                               (--left > 0 ? requestAnimationFrame(tick)
                                                           : resolve([ at, test.lastFrame() ]));
                                           requestAnimationFrame(tick);
                                       }));
               assert.equal(frames[1], frames[0], "frames after the game closed");
               assert.ok(frames[0] > story.frame);
               const escape =
                   (await page.evaluate(() => window.__bramblewardTest.keys))
                       .find(([ kind, code ]) => kind === "keydown" && code === "Escape");
               assert.equal(
                   escape?.[2], true,
                   "Escape's default (stopping the page's loading, leaving full screen) is prevented");
               // Keys after the end change nothing and break nothing.
               await page.keyboard.press("Space");
               await page.keyboard.press("KeyP");
               assert.equal(await page.evaluate(() => window.__bramblewardTest.lastFrame()),
                            frames[0]);
               // The notice offers a new game: the page opens again, at the title.
               await page.click("#play-again");
               await waitForTitle(page);
           });
       });
});

// --- the pace ----------------------------------------------------------------------------

// Over `spanMs` of the page's clock: the animation frames, and the game's frames.
function measurePace(page, spanMs) {
    return page.evaluate(
        (span) => new Promise((resolve) => {
            const test = window.__bramblewardTest;
            let start;
            let from;
            let animationFrames = 0;
            const tick = () => {
                const now = performance.now();
                if (start === undefined) {
                    start = now;
                    from = test.lastFrame();
                } else {
                    animationFrames += 1;
                }
                if (now - start >= span) {
                    resolve({ms : now - start, animationFrames, frames : test.lastFrame() - from});
                } else {
                    requestAnimationFrame(tick);
                }
            };
            requestAnimationFrame(tick);
        }),
        spanMs);
}

// The frames a game may run over its clock's count after falling behind: those it catches
// up (a few) and one at each end of a span.
const kCatchUp = 6;

// Checks the logic rate over a span: never above 60 a second (with a frame's slack at each
// end and a few frames of catching up); below 45 a second only where the animation frames
// kept up (a busy machine that drops animation frames is reported, not failed).
function checkPace(pace, what) {
    const seconds = pace.ms / 1000;
    const rate = pace.frames / seconds;
    const animationRate = pace.animationFrames / seconds;
    figure(`${what}: ${rate.toFixed(2)} logic frames a second, ${
        animationRate.toFixed(
            1)} animation frames a second, over ${seconds.toFixed(2)} s of the page's clock`);
    assert.ok(
        pace.frames <= Math.floor(seconds * 60) + kCatchUp,
        `${what}: ${pace.frames} frames in ${pace.ms.toFixed(0)} ms: faster than 60 a second`);
    if (rate < 45) {
        assert.ok(animationRate < 55,
                  `${what}: only ${rate.toFixed(1)} frames a second while the page had ${
                      animationRate.toFixed(1)} animation frames a second`);
        figure(`${what}: the machine was slow (${
            animationRate.toFixed(1)} animation frames a second): the lower bound is not judged`);
    }
    return {rate, animationRate};
}

describe("the pace", () => {
    it("60 logic frames a second at the display's rate", kTest, async () => {
        await withGame({}, async ({page}) => {
            const story = await startStory(page);
            await waitFrames(page, story.frame, 10);
            checkPace(await measurePace(page, 4000), "at the display's rate");
        });
    });

    it("60 logic frames a second with animation frames faster than 60 a second", kTest,
       async (t) => {
           const fast = await launchBrowser(
               "unlimited", [ "--disable-frame-rate-limit", "--disable-gpu-vsync" ]);
           try {
               await withGame({browser : fast}, async ({page}) => {
                   const story = await startStory(page);
                   await waitFrames(page, story.frame, 10);
                   const {animationRate} =
                       checkPace(await measurePace(page, 4000), "without a frame-rate limit");
                   if (animationRate < 66)
                       t.skip(`the animation frames ran at only ${
                           animationRate.toFixed(
                               1)} a second: this run did not show a fast display`);
               });
           } finally {
               await fast.close();
           }
       });

    it("after a stall, a few frames catch up at most", kTest, async () => {
        await withGame({}, async ({page}) => {
            const story = await startStory(page);
            await waitFrames(page, story.frame, 10);
            // Half a second with the page's thread busy (30 frames' time), then three animation
            // frames: in each, the game's callback (before ours: it asked first) runs 4 frames
            // at the most, however long the stall or slow the machine, where the debt would be
            // 30.
            const counts = await page.evaluate(() => new Promise((resolve) => {
                                                   const test = window.__bramblewardTest;
                                                   let last = test.lastFrame();
                                                   const start = performance.now();
                                                   while (performance.now() - start < 500) {
                                                       // the stall
                                                   }
                                                   const counts = [];
                                                   const tick = () => {
                                                       counts.push(test.lastFrame() - last);
                                                       last = test.lastFrame();
                                                       if (counts.length < 3)
                                                           requestAnimationFrame(tick);
                                                       else
                                                           resolve(counts);
                                                   };
                                                   requestAnimationFrame(tick);
                                               }));
            figure(`after a 500 ms stall: ${
                counts.join(", ")} frames in each of the next 3 animation frames`);
            assert.ok(counts.every((n) => n <= 4),
                      `${counts.join(", ")} frames in the 3 animation frames after a 500 ms stall`);
            assert.ok(counts.some((n) => n > 0), "the game plays on after the stall");
        });
    });
});

// --- in play ------------------------------------------------------------------------------

describe("in play", () => {
    it("Area 1 in play and the pause screen, in the picture's place", kTest, async () => {
        await withGame({viewport : {width : 1600, height : 960}}, async ({page}) => {
            const story = await startStory(page);
            // The story of Area 1 runs 1300 frames before play starts.
            const play = await waitForLog(page, "play in Area 1", (log) => log.state === 10, null,
                                          (1300 * 1000) / 60);
            assert.equal(play.area, 1);
            await page.keyboard.down("KeyX");
            await waitForLog(page, "shots in play", (log) => log.shots > 1);
            await checkPicture(page, "Area 1 in play", null, "area1.png");
            await page.keyboard.up("KeyX");
            await page.keyboard.press("KeyP");
            const paused = await waitForLog(page, "the pause", (log) => log.state === 15);
            await waitFrames(page, paused.frame, 3);
            await checkPicture(page, "the pause", null, "pause.png");
            assert.ok(paused.frame - story.frame >= 1300);
        });
    });
});

// --- bad data and no WebGL ----------------------------------------------------------------

describe("bad data", () => {
    // A copy of the site without one of the data pack's files: the game plays on (the title,
    // Space, the story, a shot fired), and the console names the file as often as the desktop
    // game says it on standard error: once for each object read from it.
    const cases = [
        // the file missing, what it is, the lines naming it
        [ "sound/pluck1.wav", "the fire sound", 1 ],    // heard at each shot
        [ "images/title.png", "the title picture", 1 ], // drawn on the title screen
        [ "Eurostib.TTF", "the font", 2 ],              // read by the game's font and the banner's
    ];
    for (const [missing, what, lines] of cases) {
        it(`plays on without ${what} (${missing}), naming it in the console`, kTest, async () => {
            const copy = mkdtempSync(path.join(os.tmpdir(), "brambleward-site-"));
            cpSync(site, copy, {recursive : true});
            rmSync(path.join(copy, "data", missing));
            const own = await startServer({root : copy});
            const name = path.basename(missing);
            try {
                await withGame(
                    {
                        url : own.url,
                        // the browser's own word on the file's answer (404) is no fault of the page
                        allowed : (problem) =>
                            problem.includes(name) ||
                            problem.startsWith("console error: Failed to load resource")
                    },
                    async ({page, seen}) => {
                        await startStory(page);
                        await page.keyboard.down("KeyX");
                        const shot = await waitForLog(page, "a shot", (log) => log.shots > 0);
                        await page.keyboard.up("KeyX");
                        await waitFrames(page, shot.frame, 30, "frames on after the shot");
                        const naming = seen.console.filter((m) => m.text.includes(name));
                        assert.equal(naming.length, lines,
                                     `console lines naming ${missing}: ${
                                         JSON.stringify(naming.map((m) => m.text))}`);
                    });
            } finally {
                await own.close();
                rmSync(copy, {recursive : true, force : true});
            }
        });
    }
});

describe("without the game's code", () => {
    // A copy of the site without the game's code, or with it damaged: the page says the game
    // could not be loaded, in the picture's place, and no frame runs.
    const cases = [
        // the file, what becomes of it, what the console says
        [ "brambleward.wasm", "missing", /brambleward\.wasm/],
        [ "brambleward.js", "missing", /brambleward\.js/],
        [ "brambleward.wasm", "cut short", /abort|compile|wasm/i ],
    ];
    for (const [file, fate, said] of cases) {
        it(`says the game could not be loaded with ${file} ${fate}`, kTest, async () => {
            const copy = mkdtempSync(path.join(os.tmpdir(), "brambleward-site-"));
            cpSync(site, copy, {recursive : true});
            const target = path.join(copy, file);
            if (fate === "missing")
                rmSync(target);
            else
                writeFileSync(target, readFileSync(target).subarray(0, 4096));
            const own = await startServer({root : copy});
            try {
                await withGame({url : own.url, allowed : () => true}, async ({page, seen}) => {
                    await page.waitForSelector("#failed", {state : "visible", timeout : hangMs});
                    assert.equal(await noticeShown(page, "loading"), false, "#loading is hidden");
                    assert.equal(await page.evaluate(() => window.__bramblewardTest.sets), 0,
                                 "no frame ran");
                    const texts = [...seen.console.map((m) => m.text), ...seen.problems() ];
                    assert.ok(texts.some((t) => said.test(t)),
                              `the console says why: ${JSON.stringify(texts)}`);
                });
            } finally {
                await own.close();
                rmSync(copy, {recursive : true, force : true});
            }
        });
    }
});

describe("without WebGL", () => {
    it("the notice stands in place of the picture, and the game is not started", kTest,
       async () => {
           const plain =
               await launchBrowser("without WebGL", [ "--disable-webgl", "--disable-3d-apis" ]);
           try {
               await withGame({browser : plain}, async ({page, seen}) => {
                   await page.waitForSelector("#no-webgl", {state : "visible", timeout : hangMs});
                   assert.match(await page.textContent("#no-webgl"), /WebGL/);
                   await page.waitForLoadState("load");
                   await page.evaluate(() => new Promise((resolve) => {
                                           let left = 60;
                                           const tick = () =>
                                               (--left > 0 ? requestAnimationFrame(tick)
                                                           : resolve());
                                           requestAnimationFrame(tick);
                                       }));
                   assert.equal(await noticeShown(page, "loading"), false, "#loading is hidden");
                   assert.equal(await page.evaluate(() => window.__bramblewardTest.sets), 0,
                                "no frame ran");
                   assert.ok(!seen.requests.includes("/brambleward.wasm"),
                             "the game's code was not fetched");
               });
           } finally {
               await plain.close();
           }
       });
});
