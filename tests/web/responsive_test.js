// While the demo runs on its page, the page stays responsive: the game's
// loop hands the page back to the browser every frame, so the page's own
// animation frames and timers keep coming as the game's frames go on.
//   node responsive_test.js --pages DIR
'use strict';
const path = require('path');
const {options, fail, check, withPage} = require('./support');

(async () => {
  const o = options();
  const seen = await withPage(path.join(o.pages, 'demo'), '', async (page) => {
    await page.waitFor('document.body.dataset.ready', 60000, 'the first picture');
    // For one second: the page's animation frames, the longest wait of a
    // 10 ms timer beyond its time, and the game's frames.
    return page.evaluate(`new Promise((resolve) => {
      const start = performance.now(), gameStart = Module.zynor.stats.frames;
      let paints = 0, worstLateMs = 0, due = start + 10;
      function paint() { ++paints; if (performance.now() - start < 1000) requestAnimationFrame(paint); }
      requestAnimationFrame(paint);
      function tick() {
        const now = performance.now();
        worstLateMs = Math.max(worstLateMs, now - due);
        if (now - start >= 1000) {
          resolve({paints, worstLateMs, gameFrames: Module.zynor.stats.frames - gameStart});
          return;
        }
        due = now + 10;
        setTimeout(tick, 10);
      }
      setTimeout(tick, 10);
    })`);
  });
  check(seen.gameFrames >= 20, `the game ran ${seen.gameFrames} frames in that second`);
  check(seen.paints >= 20, `the page painted ${seen.paints} times in that second`);
  check(seen.worstLateMs < 100, `a 10 ms timer came at most ${seen.worstLateMs.toFixed(1)} ms late`);
})().catch((e) => fail(e.stack || String(e)));
