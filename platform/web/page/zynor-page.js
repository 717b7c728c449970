// zynor-page.js - the page around a game: the address's options become the
// host's command line (?virtual-clock=16&frames=60 is
// "--virtual-clock=16 --frames=60 /game"), the canvas fits the window, the
// sound starts at the first click or key, full screen after a click, and a
// game that stops shows why. Options of the page itself: present=2d|webgl,
// record-audio, and env.NAME=VALUE (what the game reads with getenv). window.zynorHooks, set before this script runs, may give
// frame(n, zynor): called at the end of every frame.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const pageOptions = new Set(['present', 'record-audio']);
  const args = [];
  const env = {};
  for (const [key, value] of params) {
    if (key.startsWith('env.')) env[key.slice(4)] = value;
    else if (!pageOptions.has(key)) args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  }
  args.push('/game');

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const sound = document.getElementById('sound');
  const problem = document.getElementById('problem');
  const log = [];

  function line(text) {
    log.push(text);
    if (log.length > 400) log.shift();
    console.log(text);
  }

  function showProblem(text) {
    problem.textContent = text;
    problem.style.display = 'block';
  }

  // Whole canvas pixels where they fit; smaller where they do not; as large
  // as the screen in full screen.
  function fit() {
    const full = document.fullscreenElement === stage;
    const room = stage.getBoundingClientRect();
    let scale = Math.min(room.width / canvas.width, room.height / canvas.height);
    if (!full) scale = Math.min(1, scale);
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }
  addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('fullscreen').addEventListener('click', () => {
    if (stage.requestFullscreen) stage.requestFullscreen().catch((e) => line('full screen refused: ' + e.message));
    canvas.focus();
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function showSound() {
    const page = window.Module.zynor;
    const audio = page && page.audio;
    if (page && page.audioProblem) sound.textContent = page.audioProblem;
    else if (audio && audio.context.state !== 'running') sound.textContent = 'click to start sound';
    else sound.textContent = '';
  }
  // Browsers keep a page silent until the user does something there.
  for (const type of ['pointerdown', 'keydown']) {
    addEventListener(type, () => {
      if (window.Module.zynor) window.Module.zynor.resumeAudio();
    }, true);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: line,
    printErr: line,
    zynorPresent: params.get('present') || undefined,
    zynorRecordAudio: params.has('record-audio'),
    preRun: [() => {
      Object.assign(window.Module.ENV, env);
      // The game's folder, also for a game without files of its own.
      window.Module.FS.mkdirTree('/game');
      const hooks = window.zynorHooks;
      if (hooks && hooks.frame) window.Module.zynor.listeners.push(hooks.frame);
    }],
    setStatus: (text) => { if (text) status.textContent = text; },
    zynorFirstPicture: () => {
      status.textContent = document.title;
      document.body.dataset.ready = 'yes';
    },
    zynorCanvasChanged: fit,
    zynorAudioChanged: (audio) => {
      audio.context.onstatechange = showSound;
      showSound();
    },
    zynorMessageBox: (text, caption) => {
      line('[' + caption + '] ' + text);
      showProblem(caption + '\n\n' + text);
    },
    onExit: (code) => {
      document.body.dataset.exitCode = String(code);
      if (code === 0) {
        status.textContent = 'The game ended.';
        return;
      }
      status.textContent = 'The game stopped (exit code ' + code + ').';
      showProblem('The game stopped (exit code ' + code + '):\n\n' + log.slice(-12).join('\n'));
    },
    onAbort: (what) => {
      document.body.dataset.exitCode = 'abort';
      showProblem('The page stopped: ' + what + '\n\n' + log.slice(-12).join('\n'));
    },
  };
  fit();
  const game = document.createElement('script');
  game.src = 'game.js';
  game.onerror = () => showProblem('game.js could not be loaded');
  document.body.appendChild(game);
})();
