// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe: commands on the browser's file descriptor 3,
// answers and events on 4, each message JSON ended by a NUL). No network
// port is opened and nothing beyond node is needed. The manual's build prints
// its PDF with it and the manual's test looks at the page with it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const flags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-extensions',
  '--mute-audio', '--password-store=basic', '--remote-debugging-pipe',
];

export class Browser {
  // Starts Chromium; every command and the whole session give up after
  // `timeoutMs`, and the browser is killed then.
  static async launch({ timeoutMs = 120000 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'sorvik-chromium-'));
    const child = spawn('chromium', [...flags, `--user-data-dir=${profile}`, 'about:blank'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile, timeoutMs);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', (e) => reject(new Error(`cannot start chromium: ${e.message}`)));
    });
    return browser;
  }

  constructor(child, profile, timeoutMs) {
    this.child = child;
    this.profile = profile;
    this.nextId = 0;
    this.pending = new Map();
    this.listeners = new Set();
    this.log = '';
    this.received = Buffer.alloc(0);
    child.stdio[2].on('data', (d) => { this.log = (this.log + d).slice(-4000); });
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.once('exit', (code, signal) => this.failAll(`chromium ended (${signal ?? code})`));
    this.watchdog = setTimeout(() => this.kill(`chromium took longer than ${timeoutMs / 1000} s`), timeoutMs);
  }

  receive(chunk) {
    this.received = Buffer.concat([this.received, chunk]);
    for (let end; (end = this.received.indexOf(0)) >= 0;) {
      const message = JSON.parse(this.received.subarray(0, end).toString('utf8'));
      this.received = this.received.subarray(end + 1);
      const waiting = this.pending.get(message.id);
      if (waiting) {
        this.pending.delete(message.id);
        if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
        else waiting.resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  failAll(reason) {
    for (const { reject } of this.pending.values()) reject(new Error(`${reason}\n${this.log}`));
    this.pending.clear();
  }

  kill(reason) {
    this.failAll(reason);
    this.child.kill('SIGKILL');
  }

  send(method, params = {}, sessionId = undefined) {
    const id = ++this.nextId;
    const message = JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) });
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(message + '\0');
    });
  }

  // A new tab, through which commands go to its page.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  async close() {
    clearTimeout(this.watchdog);
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once('exit', resolve);
    });
    this.send('Browser.close').catch(() => {});
    const late = setTimeout(() => this.child.kill('SIGKILL'), 10000);
    await exited;
    clearTimeout(late);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // Calls `handler(params)` for each event of this page named `method`.
  on(method, handler) {
    this.browser.listeners.add((m) => { if (m.method === method && m.sessionId === this.sessionId) handler(m.params); });
  }

  // Opens the file and waits until it has loaded, its fonts included.
  async open(path) {
    await this.send('Page.enable');
    const loaded = new Promise((resolve) => this.on('Page.loadEventFired', resolve));
    const { errorText } = await this.send('Page.navigate', { url: pathToFileURL(resolve(path)).href });
    if (errorText) throw new Error(`cannot open ${path}: ${errorText}`);
    await loaded;
    await this.evaluate('document.fonts.ready.then(() => true)');
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }
}
