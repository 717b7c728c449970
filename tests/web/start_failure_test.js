// A game whose program fails to start says why on its page: the host's own
// log lines and the exit code, where a visitor sees them.
//   node start_failure_test.js --pages DIR
'use strict';
const path = require('path');
const {options, fail, check, withPage} = require('./support');

// Each case: the page's query, and the line the page must show.
const kCases = [
  {query: '?env.ZT_NULL_INTERFACE=1', line: '<= [FATAL] ProgImp Library, ZP_GetInterface failed.', code: '1'},
  {query: '?frames=x', line: "zynor: bad value for --frames: 'x' (want a count of frames)", code: '2'},
];

(async () => {
  const o = options();
  for (const c of kCases) {
    const shown = await withPage(path.join(o.pages, 'test_game'), c.query, async (page) => {
      await page.waitFor('document.body.dataset.exitCode', 60000, 'the game to stop');
      return page.evaluate(`({code: document.body.dataset.exitCode,
                              problem: document.getElementById('problem').innerText,
                              visible: getComputedStyle(document.getElementById('problem')).display !== 'none'})`);
    });
    check(shown.code === c.code, `${c.query}: the page says the exit code ${shown.code}`);
    check(shown.visible && shown.problem.includes(c.line), `${c.query}: the page shows "${c.line}"` +
          (shown.problem.includes(c.line) ? '' : '; it shows:\n' + shown.problem));
  }
})().catch((e) => fail(e.stack || String(e)));
