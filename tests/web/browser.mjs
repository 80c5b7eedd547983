// A headless Chromium driven over its DevTools protocol, for the web build's tests: open a page,
// read its console, take screenshots, evaluate script in it. Needs node's WebSocket
// (node --experimental-websocket on node 20).
import { spawn } from 'node:child_process';

export class Browser {
  // profile: the user data folder (IndexedDB lives there, so a second launch on it sees the first's).
  static async launch(profile, { width = 540, height = 1080 } = {}) {
    const args = [
      '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', `--window-size=${width},${height}`,
      // WebGL2 on the CPU: SwiftShader through ANGLE, allowed although it is not a GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // No user here to tap: sound may start without a gesture.
      '--autoplay-policy=no-user-gesture-required',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding', 'about:blank',
    ];
    const child = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    const address = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('chromium did not start: ' + log)), 30000);
      child.stderr.on('data', (chunk) => {
        log += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      child.on('exit', (code) => reject(new Error(`chromium exited ${code}: ${log}`)));
    });
    const browser = new Browser(child, new WebSocket(address));
    Object.assign(browser, { width, height });
    await new Promise((resolve, reject) => { browser.ws.onopen = resolve; browser.ws.onerror = reject; });
    return browser;
  }

  constructor(child, ws) {
    this.child = child;
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
      } else if (msg.method) {
        for (const fn of this.listeners) fn(msg);
      }
    };
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A new tab on url; onConsole gets each console line of the page.
  async open(url, onConsole) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    this.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled')
        onConsole(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      if (msg.method === 'Runtime.exceptionThrown') onConsole('exception: ' + JSON.stringify(msg.params.exceptionDetails));
    });
    await this.send('Runtime.enable', {}, sessionId);
    await this.send('Page.enable', {}, sessionId);
    // The page's size exactly, whatever the headless window's frame takes.
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width: this.width, height: this.height, deviceScaleFactor: 1, mobile: false }, sessionId);
    await this.send('Page.navigate', { url }, sessionId);
    return new Tab(this, targetId, sessionId);
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* it is going anyway */ }
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) return resolve();
      const timer = setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 5000);
      this.child.on('exit', () => { clearTimeout(timer); resolve(); });
    });
  }
}

class Tab {
  constructor(browser, targetId, sessionId) { Object.assign(this, { browser, targetId, sessionId }); }
  async evaluate(expression) {
    const r = await this.browser.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true },
                                      this.sessionId);
    if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }
  // The page's viewport and its safe-area insets (CSS pixels), as a phone turned or a window
  // resized would change them.
  async resize(width, height, insets = {}) {
    const zero = { top: 0, left: 0, bottom: 0, right: 0 };
    const all = { ...zero, ...insets };
    await this.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { ...all, topMax: all.top, leftMax: all.left, bottomMax: all.bottom, rightMax: all.right },
    });
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  }
  async screenshot() {
    const { data } = await this.browser.send('Page.captureScreenshot', { format: 'png' }, this.sessionId);
    return Buffer.from(data, 'base64');
  }
  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}
