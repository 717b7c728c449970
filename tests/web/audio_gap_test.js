// With the page's main thread busy 40 of every 50 ms, the sound of the demo
// plays without a gap: on the audio side, no quantum ran short of frames and
// none were dropped, and what played is exactly what the game's mix sent,
// in order.
//   node audio_gap_test.js --pages DIR
'use strict';
const path = require('path');
const {options, fail, check, withPage, kBase64Source, int16FromBase64} = require('./support');

const kBusySeconds = 3;

(async () => {
  const o = options();
  const r = await withPage(path.join(o.pages, 'demo'), '?record-audio', async (page) => {
    await page.waitFor('Module.zynor.audio.node', 60000, 'the sound output');
    await page.waitFor(`Module.zynor.audioReport().then((r) => r && r.playing)`, 30000, 'the sound to play');
    return page.evaluate(kBase64Source + `;
      (async () => {
        const before = (await Module.zynor.audioReport()).counts;
        const busy = setInterval(() => { const end = performance.now() + 40; while (performance.now() < end) {} }, 50);
        await new Promise((done) => setTimeout(done, ${kBusySeconds * 1000}));
        clearInterval(busy);
        const after = await Module.zynor.audioReport();
        return {before, after: after.counts, received: zynorBase64(after.received), played: zynorBase64(after.played)};
      })()`);
  });
  const played = r.after.played - r.before.played;
  check(played >= 44100 * kBusySeconds * 0.9, `${played} frames played in ${kBusySeconds} s of a busy page`);
  check(r.after.underruns === r.before.underruns,
        `no quantum ran short while busy (${r.after.underruns - r.before.underruns} did, ` +
        `${r.after.underrunFrames - r.before.underrunFrames} frames)`);
  check(r.after.droppedFrames === 0, `no frame was dropped (${r.after.droppedFrames})`);
  // What was played follows what was received from the first frame heard:
  // those the worklet let go before it started were never due.
  const skip = 2 * r.after.skippedFrames;
  const received = int16FromBase64(r.received).subarray(skip), out = int16FromBase64(r.played);
  let first = -1;
  for (let i = 0; i < out.length && first < 0; ++i) if (out[i] !== received[i]) first = i;
  check(first < 0 && out.length <= received.length,
        `the ${out.length / 2} frames played are those received from the ${skip / 2}th on` +
        (first < 0 ? '' : ` (not from sample ${first})`));
})().catch((e) => fail(e.stack || String(e)));
