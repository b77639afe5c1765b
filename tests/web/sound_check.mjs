// The browser's sound measured in headless chromium (scripts/web/test): sound_check.html plays
// brambleward-sound-check on files of its own and compares what comes out with what the
// desktop plays (sound_check_page.js); here each scenario runs in a page of its own, with what
// the page says on its console held to one line for each sound file that cannot be played.
//
//   node tests/web/sound_check.mjs BUILD_DIR
//
// BUILD_DIR is the browser build's folder (its tests/web/ holds the program). playwright-core
// is taken from BRAMBLEWARD_PLAYWRIGHT (a node_modules folder that holds it), chromium from
// BRAMBLEWARD_CHROMIUM or the path.
import {createRequire} from 'node:module';
import {readFileSync, existsSync} from 'node:fs';
import {join, dirname, extname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {execFileSync} from 'node:child_process';

const here = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2];
if (!build || !existsSync(join(build, 'tests/web/brambleward-sound-check.js'))) {
  console.error(`sound_check: no brambleward-sound-check.js in ${build}/tests/web`);
  process.exit(2);
}
const modules = process.env.BRAMBLEWARD_PLAYWRIGHT;
const require = createRequire(join(modules || here, 'x.js'));
const {chromium} = require('playwright-core');
const executablePath = process.env.BRAMBLEWARD_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();

const origin = 'http://sound.check';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
function served(url) {
  const path = new URL(url).pathname;
  const file = path.startsWith('/build/')  ? join(build, 'tests/web', path.slice(7))
             : path.startsWith('/pack/') ? join(build, 'data', path.slice(6))
                                          : join(here, path.slice(1));
  return existsSync(file) ? {status: 200, contentType: types[extname(file)], body: readFileSync(file)}
                          : {status: 404, body: ''};
}

const browser = await chromium.launch({executablePath, headless: true});
let failures = 0;
function fail(what, why) {
  failures += 1;
  console.log(`FAIL sound: ${what}: ${why}`);
}

// A page of its own with the program loaded; what it says on its console is kept.
async function openPage(query = '') {
  const context = await browser.newContext();
  const page = await context.newPage();
  const said = [];
  // (The browser's own warnings, such as its word on a context held until a gesture, aside.)
  page.on('console', message => {
    if (message.type() !== 'warning') said.push(message.text());
  });
  page.on('pageerror', error => said.push(`page error: ${error.message}`));
  await page.route(`${origin}/**`, route => route.fulfill(served(route.request().url())));
  await page.goto(`${origin}/sound_check.html${query}`);
  await page.waitForFunction(() => window.soundCheckReady === true, null, {timeout: 60000});
  return {context, page, said};
}

// Each scenario's page says exactly one line, naming the pickup sound's file (missing, or not
// a sound), and nothing else.
function checkSaid(what, said) {
  const named = said.filter(line => line.includes('sound/pluck2.wav'));
  const others = said.filter(line => !line.includes('sound/pluck2.wav'));
  if (named.length !== 1) fail(what, `${named.length} lines name sound/pluck2.wav: ${said.join(' | ')}`);
  if (others.length > 0) fail(what, `the page said: ${others.join(' | ')}`);
}

const {page: first, context: firstContext} = await openPage();
const scenarios = await first.evaluate(() => Object.keys(SCENARIOS));
await firstContext.close();
for (const name of scenarios) {
  const {context, page, said} = await openPage();
  const difference = await page.evaluate(name => runScenario(name), name);
  if (difference) fail(name, difference);
  else console.log(`sound: ${name}: as the desktop plays it`);
  checkSaid(name, said);
  await context.close();
}

// The real context, made as the page starts, stays suspended, its clock at 0, until the first
// key or click wakes it; then the title music plays at 40 from the stereo file, 0.4 of each
// channel's peak (0.5 and 0.25). (Playwright runs the test's scripts as the player's gesture:
// the sound is opened by the page itself, and only a key or a click resumes the context.)
for (const [what, wake] of [
  ['a key', page => page.keyboard.press('ArrowRight')],
  ['a click', page => page.mouse.click(5, 5)],
]) {
  const {context, page, said} = await openPage('?live');
  const before = await page.evaluate(() => liveState());
  if (before.state !== 'suspended' || before.time !== 0)
    fail(`before ${what}`, `the context is ${before.state} at ${before.time} s`);
  await wake(page);
  // (A context that never runs is a hang: caught after a minute.)
  const peaks = await Promise.race([
    page.evaluate(() => liveLevels()),
    new Promise(resolve => setTimeout(() => resolve(null), 60000)),
  ]);
  if (peaks === null) {
    fail(`after ${what}`, 'the context did not run within a minute');
    await context.close();
    continue;
  }
  const want = [0.2, 0.1];
  if (peaks.some((peak, c) => Math.abs(peak / want[c] - 1) > 0.02))
    fail(`after ${what}`, `the channels peak at ${peaks.map(p => p.toFixed(4))}, the desktop at ${want}`);
  else console.log(`sound: the real context waits for ${what}, then plays the title music at its level (peaks ${peaks.map(p => p.toFixed(4))})`);
  checkSaid(`the real context and ${what}`, said);
  await context.close();
}

// The data pack's own files: each read without a word, and how long that takes.
{
  const {context, page, said} = await openPage();
  const milliseconds = await page.evaluate(() => openPack());
  if (said.length > 0) fail('the data pack\'s sounds', `the page said: ${said.join(' | ')}`);
  else console.log(`sound: the data pack's six sounds read into buffers in ${milliseconds.toFixed(1)} ms`);
  await context.close();
}

await browser.close();
console.log(failures === 0 ? 'sound: all as the desktop plays it' : `sound: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
