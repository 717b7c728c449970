// tests/web/support.js - what the web tests share: a page opened in headless
// Chromium from its own static server, the native host run for the truth
// to compare with, and readers of the PNG and WAV files that run writes.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {Browser, serve} = require('./browser');

// --name value pairs of the command line.
function options() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  return out;
}

function fail(text) {
  console.error('FAIL: ' + text);
  process.exit(1);
}

function check(condition, text) {
  if (!condition) fail(text);
  console.log('ok: ' + text);
}

// Runs fn(page, browser) on the page folder's index.html with the query; hooks
// (page source) runs before the page's own scripts. The page's console and
// Chromium's end are shown when fn fails.
async function withPage(folder, query, fn, {hooks = '', flags = []} = {}) {
  const server = await serve(folder);
  const browser = Browser.launch(['--autoplay-policy=no-user-gesture-required', ...flags]);
  let page;
  try {
    page = await browser.newPage();
    if (hooks) await page.send('Page.addScriptToEvaluateOnNewDocument', {source: hooks});
    await page.send('Page.navigate', {url: server.url + 'index.html' + query});
    return await fn(page, browser);
  } catch (e) {
    if (page) console.error('page console:\n' + page.console.slice(-40).join('\n'));
    throw e;
  } finally {
    await browser.close();
    await server.close();
  }
}

// The host on the in-memory backend: its standard output and exit status.
function runNative(zynor, args, env = {}) {
  const r = spawnSync(zynor, ['--platform', 'headless', ...args], {
    env: {...process.env, ...env}, encoding: 'utf8', timeout: 120000,
  });
  if (r.error) fail('zynor did not run: ' + r.error.message);
  return {status: r.status, stdout: r.stdout, stderr: r.stderr};
}

function tempDir() { return fs.mkdtempSync(path.join(os.tmpdir(), 'zynor-web-test-')); }

// 8-bit RGB or RGBA, not interlaced (what the headless capture writes): the
// pixels as RGBA.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) fail(file + ': not 8-bit RGB(A)');
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, rgba = new Uint8Array(width * height * 4);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + p) & 0xFF;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = row[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? row[x * 4 + 3] : 255;
    }
    previous = row;
  }
  return {width, height, rgba};
}

// The samples of a 16-bit PCM WAV file.
function readWav(file) {
  const bytes = fs.readFileSync(file);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4), length = bytes.readUInt32LE(at + 4);
    if (id === 'data') {
      const body = bytes.subarray(at + 8, at + 8 + length);
      return new Int16Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.length));
    }
    at += 8 + length + (length & 1);
  }
  fail(file + ': no data chunk');
}

// Page-side helper source: an Int16Array or Uint8Array as base64.
const kBase64Source = `function zynorBase64(array) {
  const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}`;

function int16FromBase64(text) {
  const b = Buffer.from(text, 'base64');
  return new Int16Array(b.buffer.slice(b.byteOffset, b.byteOffset + b.length));
}

module.exports = {options, fail, check, withPage, runNative, tempDir, readPng, readWav, kBase64Source, int16FromBase64};
