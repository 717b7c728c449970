// tests/web/browser.js - what the web tests drive: headless Chromium over
// the DevTools protocol on a pipe (file descriptors 3 and 4, no port, no
// package beyond node's own), and a static server for a page folder on
// 127.0.0.1 only.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves the files of dir (no listing, nothing outside it) on 127.0.0.1 at a free port.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: 'http://127.0.0.1:' + server.address().port + '/',
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

class Session {
  constructor(browser, id) {
    this.browser = browser;
    this.id = id;
  }
  send(method, params) { return this.browser.send(method, params, this.id); }
  on(method, handler) { this.browser.listen(this.id, method, handler); }

  // The value of a page expression (a promise is awaited); throws with the page's exception.
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error('page: ' + (e.exception && e.exception.description || e.text));
    }
    return r.result.value;
  }

  // Polls expression until it is truthy; its value, or an error after
  // timeoutMs. Until then a throw counts as not yet (the page may still be
  // loading: no body, no Module).
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    let last = '';
    for (;;) {
      try {
        const value = await this.evaluate(expression);
        if (value) return value;
      } catch (e) {
        last = ' (last: ' + e.message + ')';
      }
      if (Date.now() > end) throw new Error('timed out after ' + timeoutMs + ' ms waiting for ' + (what || expression) + last);
      await new Promise((r) => setTimeout(r, 20));
    }
  }
}

class Browser {
  // Chromium without a screen; as root it runs only without its sandbox.
  static launch(extraFlags = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zynor-chromium-'));
    const flags = ['--headless', '--remote-debugging-pipe', '--disable-gpu', '--no-first-run',
                   '--no-default-browser-check', '--disable-extensions', '--user-data-dir=' + profile,
                   ...extraFlags];
    if (typeof process.geteuid === 'function' && process.geteuid() === 0) flags.push('--no-sandbox');
    const child = spawn(process.env.CHROMIUM || 'chromium', flags, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.handlers = new Map();
    this.stderr = '';
    this.exited = false;
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    child.on('exit', () => {
      this.exited = true;
      for (const {reject, method} of this.waiting.values()) reject(new Error('chromium ended during ' + method + ':\n' + this.stderr));
      this.waiting.clear();
    });
    let pending = '';
    child.stdio[4].on('data', (d) => {
      pending += d.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(call.method + ': ' + message.error.message));
      else call.resolve(message.result);
      return;
    }
    const handlers = this.handlers.get((message.sessionId || '') + ' ' + message.method) || [];
    for (const h of handlers) h(message.params);
  }

  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error('chromium has ended:\n' + this.stderr));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  listen(sessionId, method, handler) {
    const key = (sessionId || '') + ' ' + method;
    if (!this.handlers.has(key)) this.handlers.set(key, []);
    this.handlers.get(key).push(handler);
  }

  // A new tab, attached; its console lines are kept in session.console.
  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const session = new Session(this, sessionId);
    session.console = [];
    session.on('Runtime.consoleAPICalled', (p) => {
      session.console.push(p.args.map((a) => a.value !== undefined ? String(a.value) : a.description).join(' '));
    });
    session.on('Runtime.exceptionThrown', (p) => {
      session.console.push('exception: ' + (p.exceptionDetails.exception && p.exceptionDetails.exception.description || p.exceptionDetails.text));
    });
    await session.send('Runtime.enable');
    await session.send('Page.enable');
    return session;
  }

  async close() {
    if (!this.exited) {
      const ended = new Promise((r) => this.child.once('exit', r));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

module.exports = {Browser, serve};
