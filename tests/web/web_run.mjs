// Plays the bot's run of one built-in song in the web build, in headless Chromium, then loads the
// page again in a new browser on the same profile and reads back the saved data folder.
//   node --experimental-websocket web_run.mjs ORIGIN OUT SONG
// Writes OUT/console.txt (the page's console), OUT/shot-S.png (the page S seconds after the
// game's first frame), OUT/first/* (the data folder after the run), OUT/second/* (as the second
// load found it) and OUT/layout.json (a third load, resized). Exits 1 when the page never finishes.
import { mkdirSync, writeFileSync, appendFileSync } from 'node:fs';
import { Browser } from './browser.mjs';

const [origin, out, song] = process.argv.slice(2);
const shotsAt = [4, 6, 8, 10, 12];
const log = (line) => appendFileSync(`${out}/console.txt`, line + '\n');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The files of the page's data folder, base64 (read in the page, where they live).
const readData = `(() => {
  const files = {};
  for (const name of FS.readdir('/data')) {
    const path = '/data/' + name;
    if (!FS.isFile(FS.stat(path).mode)) continue;
    const bytes = FS.readFile(path);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    files[name] = btoa(text);
  }
  return files;
})()`;

function saveData(files, folder) {
  mkdirSync(folder, { recursive: true });
  for (const [name, data] of Object.entries(files)) writeFileSync(`${folder}/${name}`, Buffer.from(data, 'base64'));
}

async function until(what, test, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) if (await test()) return;
  throw new Error(`timed out waiting for ${what}`);
}

async function firstLoad() {
  const size = (process.env.TT_WEB_SIZE || '270x540').split('x').map(Number);
  const browser = await Browser.launch(`${out}/profile`, { width: size[0], height: size[1] });
  let firstFrame = null, exited = null;
  const url = `${origin}/?autoplay=perfect&song=${encodeURIComponent(song)}&seed=1&stats`;
  const tab = await browser.open(url, (line) => {
    log(line);
    if (line.startsWith('tempotrail: first frame')) firstFrame = Date.now();
    const m = /^tempotrail: exit (-?\d+)/.exec(line);
    if (m) exited = Number(m[1]);
  });
  try {
    await until('the first frame', () => firstFrame !== null, 90);
    for (const s of shotsAt) {
      await sleep(Math.max(0, firstFrame + s * 1000 - Date.now()));
      if (exited !== null) break;
      writeFileSync(`${out}/shot-${s}.png`, await tab.screenshot());
    }
    await until('the end of the run', () => exited !== null, 240);
    await until('the saved data', async () => !(await tab.evaluate('Module.ttSaving()')), 30);
    saveData(await tab.evaluate(readData), `${out}/first`);
  } finally {
    await browser.close();
  }
}

async function secondLoad() {
  const browser = await Browser.launch(`${out}/profile`);
  const tab = await browser.open(`${origin}/?run=0`, log);
  try {
    await until('the page', async () => await tab.evaluate('!!(typeof Module !== "undefined" && Module.calledRun)'), 90);
    saveData(await tab.evaluate(readData), `${out}/second`);
  } finally {
    await browser.close();
  }
}

// The game's screens in a page that turns: for each viewport and safe-area insets, the canvas
// takes the new size and the top screen's buttons (from the --ui-tree file) keep out of the insets.
// Writes OUT/layout.json: one entry per step, with the canvas's size and the tree.
const layoutSteps = [
  { width: 270, height: 540, insets: { top: 30, bottom: 15 } },
  { width: 300, height: 600, insets: { top: 0, bottom: 40 } },
  { width: 300, height: 600, insets: { top: 50 } },  // the insets alone move (turned half round)
  { width: 600, height: 400, insets: { left: 40, right: 40, bottom: 20 } },
];
async function layoutLoad() {
  const browser = await Browser.launch(`${out}/profile`, { width: 270, height: 540 });
  const tab = await browser.open('about:blank', log);
  const steps = [];
  try {
    const first = layoutSteps[0];
    await tab.resize(first.width, first.height, first.insets);
    await tab.send('Page.navigate', { url: `${origin}/?uiTree` });
    for (const step of layoutSteps) {
      await tab.resize(step.width, step.height, step.insets);
      const read = `(() => {
        const c = document.getElementById('canvas');
        let tree = null;
        try { tree = JSON.parse(FS.readFile('/ui-tree.json', { encoding: 'utf8' })); } catch (e) {}
        return { canvas: [c.width, c.height], box: [c.getBoundingClientRect().left, c.getBoundingClientRect().top], tree };
      })()`;
      let seen = null, last = '';
      // Settled: the top screen shows buttons of its own, and nothing moved between two reads.
      const settled = (now) => {
        if (!now || !now.tree || !now.tree.screens.length) return false;
        const top = now.tree.screens[now.tree.screens.length - 1];
        return now.tree.widgets.some((w) => w.path.startsWith(top + '/'));
      };
      await until(`the layout at ${step.width}x${step.height}`, async () => {
        const now = await tab.evaluate(`typeof FS === 'undefined' ? null : ${read}`);
        const text = JSON.stringify(now);
        const ok = settled(now) && text === last;
        last = text;
        seen = now;
        await sleep(400);
        return ok;
      }, 90);
      steps.push({ ...step, ...seen });
    }
  } finally {
    writeFileSync(`${out}/layout.json`, JSON.stringify(steps, null, 1));
    await browser.close();
  }
}

try {
  await firstLoad();
  await secondLoad();
  await layoutLoad();
} catch (e) {
  console.error(String(e.stack || e));
  process.exit(1);
}
