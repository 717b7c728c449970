// Keys and clicks dispatched through DevTools reach the game on the page as
// the same input script reaches it natively: the same state words, frame
// after frame, and the same events (characters, clicks) in the same order,
// with the canvas shown at twice its size (clicks land in game pixels).
//   node input_test.js --pages DIR --zynor FILE --game DIR
'use strict';
const path = require('path');
const {options, fail, check, withPage, runNative} = require('./support');

const kWatch = '65,220,13,510,511';

// What each step does, in DevTools terms and as native input script items,
// one for each action the page is given (frame numbers added below, as the
// page sees three frames after each). Mouse positions are game pixels.
const kKey = (key, code, vk, text) => ({key, code, windowsVirtualKeyCode: vk, text});
const kSteps = [
  {key: kKey('a', 'KeyA', 65, 'a'), script: ['down a', 'up a']},
  // The console key, as backslash and as the key left of 1 (typing '`').
  {key: kKey('\\', 'Backslash', 220, '\\'), script: ['down CONSOLE', 'up CONSOLE']},
  {key: kKey('`', 'Backquote', 192, '`'), script: ['down CONSOLE `', 'up CONSOLE']},
  {key: kKey('Enter', 'Enter', 13, '\r'), script: ['down ENTER', 'up ENTER']},
  {click: {button: 'left', x: 100, y: 50}, script: ['move 100 50', 'press left 100 50', 'release left 100 50']},
  {click: {button: 'right', x: 30, y: 200}, script: ['move 30 200', 'press right 30 200', 'release right 30 200']},
  // The page losing and getting back the focus: the game's frames stop
  // while its window is inactive, and go on after.
  {page: "window.dispatchEvent(new FocusEvent('blur'))", script: ['deactivate'], paused: true},
  {page: "window.dispatchEvent(new FocusEvent('focus'))", script: ['activate'], paused: false},
];

// The game's lines as a sequence: the state words when they change, and every event.
function sequence(lines) {
  const out = [];
  for (const line of lines) {
    const frame = /^game: frame \d+ (.*)$/.exec(line);
    const text = frame ? 'state ' + frame[1] : line.startsWith('game: event') ? line : null;
    if (text && out[out.length - 1] !== text) out.push(text);
  }
  return out;
}

function nativeScript() {
  const items = [];
  let frame = 10;
  for (const step of kSteps) {
    for (const item of step.script) {
      items.push(frame + ' ' + item);
      frame += 4;
    }
  }
  return items.join('; ');
}

(async () => {
  const o = options();
  const native = runNative(o.zynor, ['--frames', '110', '--virtual-clock', '16', '--input', nativeScript(), o.game],
                           {ZI_WATCH: kWatch});
  check(native.status === 0, 'the native run ends with 0 (' + native.status + ')');
  const expected = sequence(native.stdout.split('\n'));

  const lines = await withPage(path.join(o.pages, 'input_game'), '?env.ZI_WATCH=' + kWatch, async (page) => {
    await page.waitFor('document.body.dataset.ready', 60000, 'the first picture');
    const rect = await page.evaluate(`(() => {
      const c = document.getElementById('canvas');
      c.style.width = 2 * c.width + 'px';
      c.style.height = 2 * c.height + 'px';
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, scale: r.width / c.width};
    })()`);
    check(rect.scale === 2, 'the canvas is shown at twice its size');
    const title = await page.evaluate('document.title');
    check(title === 'Input Test', `the page's title is the game's ("${title}")`);
    const frames = () => page.evaluate('Module.zynor.stats.frames');
    const settle = async () => {
      const now = await frames();
      await page.waitFor('Module.zynor.stats.frames >= ' + (now + 3), 10000, 'three frames');
    };
    const input = (method, params) => page.send(method, params);
    await settle();
    for (const step of kSteps) {
      if (step.page) {
        await page.evaluate(step.page);
        await settle();
        const gameFrames = () => page.console.filter((l) => l.startsWith('game: frame')).length;
        const before = gameFrames();
        await settle();
        check((gameFrames() === before) === step.paused,
              `${step.script[0]}: the game's frames ${step.paused ? 'stop' : 'go on'} (${before} -> ${gameFrames()})`);
      } else if (step.key) {
        await input('Input.dispatchKeyEvent', {type: 'keyDown', ...step.key});
        await settle();
        await input('Input.dispatchKeyEvent', {type: 'keyUp', ...step.key, text: undefined});
      } else {
        const at = {x: rect.left + step.click.x * 2 + 1, y: rect.top + step.click.y * 2 + 1};
        await input('Input.dispatchMouseEvent', {type: 'mouseMoved', ...at});
        await settle();
        await input('Input.dispatchMouseEvent', {type: 'mousePressed', ...at, button: step.click.button, clickCount: 1});
        await settle();
        await input('Input.dispatchMouseEvent', {type: 'mouseReleased', ...at, button: step.click.button, clickCount: 1});
      }
      await settle();
    }
    return page.console.slice();
  });
  const got = sequence(lines);
  const n = Math.max(expected.length, got.length);
  for (let i = 0; i < n; ++i) {
    if (expected[i] !== got[i]) {
      fail(`step ${i} of the game's input differs:\n  native: ${expected[i]}\n  page:   ${got[i]}\n` +
           `native:\n  ${expected.join('\n  ')}\npage:\n  ${got.join('\n  ')}`);
    }
  }
  check(got.length > kSteps.length * 2, `${got.length} state changes and events, as natively`);
})().catch((e) => fail(e.stack || String(e)));
