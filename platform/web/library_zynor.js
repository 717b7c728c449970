// platform/web/library_zynor.js - the page's side of the web backend
// (web_page.h): the frame wait, presentation into the canvas (WebGL, or a 2D
// context where there is none), cursor and title, and the sound output fed
// to an AudioWorklet (page/zynor-audio.js). Module.zynor is this state, for
// the page's own script (page/zynor-page.js) and for tests.

mergeInto(LibraryManager.library, {
  $ZynorPage__postset: 'Module["zynor"] = ZynorPage;',
  $ZynorPage: {
    canvas: null,
    // 'webgl' or '2d', chosen at the first picture (Module.zynorPresent asks for one).
    present: null,
    gl: null,
    ctx: null,
    texture: null,
    textureWidth: 0,
    textureHeight: 0,
    scratch: null,
    stats: {frames: 0, busyMs: 0, busyMaxMs: 0, presents: 0, presentMs: 0, firstPictureMs: 0},
    resumedAt: 0,
    audio: null,
    listeners: [],

    theCanvas: function() {
      if (!ZynorPage.canvas) ZynorPage.canvas = Module['canvas'] || document.getElementById('canvas');
      return ZynorPage.canvas;
    },

    // The host's strings are Latin-1.
    latin1: function(ptr) {
      var s = '';
      for (var i = ptr; HEAPU8[i]; ++i) s += String.fromCharCode(HEAPU8[i]);
      return s;
    },

    startPresent: function() {
      var P = ZynorPage, canvas = P.theCanvas();
      var want = Module['zynorPresent'] || 'webgl';
      if (want === 'webgl') {
        var gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false,
                                             preserveDrawingBuffer: false});
        if (gl && P.startWebgl(gl)) {
          P.gl = gl;
          P.present = 'webgl';
          return;
        }
      }
      P.ctx = canvas.getContext('2d', {alpha: false});
      P.present = '2d';
    },

    // One quad drawn from the texture; the shader puts blue, green, red in
    // memory back in their places.
    startWebgl: function(gl) {
      var vs = 'attribute vec2 pos; attribute vec2 uv; varying highp vec2 t;' +
               'void main() { t = uv; gl_Position = vec4(pos, 0.0, 1.0); }';
      var fs = 'precision highp float; varying highp vec2 t; uniform sampler2D tex;' +
               'void main() { vec4 c = texture2D(tex, t); gl_FragColor = vec4(c.b, c.g, c.r, 1.0); }';
      function shader(type, text) {
        var s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
      }
      var v = shader(gl.VERTEX_SHADER, vs), f = shader(gl.FRAGMENT_SHADER, fs);
      if (!v || !f) return false;
      var program = gl.createProgram();
      gl.attachShader(program, v);
      gl.attachShader(program, f);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return false;
      gl.useProgram(program);
      ZynorPage.quad = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, ZynorPage.quad);
      var pos = gl.getAttribLocation(program, 'pos'), uv = gl.getAttribLocation(program, 'uv');
      gl.enableVertexAttribArray(pos);
      gl.enableVertexAttribArray(uv);
      gl.vertexAttribPointer(pos, 2, gl.FLOAT, false, 16, 0);
      gl.vertexAttribPointer(uv, 2, gl.FLOAT, false, 16, 8);
      ZynorPage.texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, ZynorPage.texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
      return true;
    },

    // The rows as they are (pitch / 4 texels wide); the quad takes the source part.
    drawWebgl: function(ptr, pitch, width, height, sx, sy, sw, sh, dx, dy, dw, dh, cx, cy, cw, ch) {
      var P = ZynorPage, gl = P.gl, canvas = P.theCanvas();
      var texWidth = pitch >> 2;
      var rows = HEAPU8.subarray(ptr, ptr + pitch * height);
      if (P.textureWidth !== texWidth || P.textureHeight !== height) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, texWidth, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, rows);
        P.textureWidth = texWidth;
        P.textureHeight = height;
      } else {
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, texWidth, height, gl.RGBA, gl.UNSIGNED_BYTE, rows);
      }
      var W = canvas.width, H = canvas.height;
      function x(px) { return px / W * 2 - 1; }
      function y(py) { return 1 - py / H * 2; }
      var u0 = sx / texWidth, u1 = (sx + sw) / texWidth, v0 = sy / height, v1 = (sy + sh) / height;
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([
        x(dx), y(dy), u0, v0, x(dx + dw), y(dy), u1, v0, x(dx), y(dy + dh), u0, v1, x(dx + dw), y(dy + dh), u1, v1,
      ]), gl.STREAM_DRAW);
      gl.viewport(0, 0, W, H);
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.enable(gl.SCISSOR_TEST);
      gl.scissor(cx, H - (cy + ch), cw, ch);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    },

    // Swizzled here into an ImageData; scaled through a second canvas.
    draw2d: function(ptr, pitch, width, height, sx, sy, sw, sh, dx, dy, dw, dh, cx, cy, cw, ch) {
      var P = ZynorPage, ctx = P.ctx, canvas = P.theCanvas();
      if (sw <= 0 || sh <= 0) return;
      if (!P.scratch || P.scratch.width !== sw || P.scratch.height !== sh) P.scratch = ctx.createImageData(sw, sh);
      var out = new Uint32Array(P.scratch.data.buffer), words = pitch >> 2;
      for (var row = 0; row < sh; ++row) {
        var from = ((ptr >> 2) + (sy + row) * words + sx), to = row * sw;
        for (var i = 0; i < sw; ++i) {
          var v = HEAPU32[from + i];
          out[to + i] = 0xFF000000 | (v & 0xFF) << 16 | (v & 0xFF00) | (v >>> 16 & 0xFF);
        }
      }
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(cx, cy, cw, ch);
      ctx.clip();
      if (dw === sw && dh === sh) {
        ctx.putImageData(P.scratch, dx, dy, Math.max(0, cx - dx), Math.max(0, cy - dy), cw, ch);
      } else {
        if (!P.stretch) P.stretch = document.createElement('canvas');
        P.stretch.width = sw;
        P.stretch.height = sh;
        P.stretch.getContext('2d').putImageData(P.scratch, 0, 0);
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(P.stretch, dx, dy, dw, dh);
      }
      ctx.restore();
    },

    // What the canvas shows now, as RGBA rows from the top; call it while
    // the frame that drew it runs (a frame listener), as WebGL keeps no
    // picture past it.
    readPixels: function() {
      var P = ZynorPage, canvas = P.theCanvas(), W = canvas.width, H = canvas.height;
      if (P.present === '2d') return {width: W, height: H, rgba: P.ctx.getImageData(0, 0, W, H).data};
      var flipped = new Uint8Array(W * H * 4), rgba = new Uint8Array(W * H * 4);
      if (P.gl) P.gl.readPixels(0, 0, W, H, P.gl.RGBA, P.gl.UNSIGNED_BYTE, flipped);
      for (var y = 0; y < H; ++y) rgba.set(flipped.subarray((H - 1 - y) * W * 4, (H - y) * W * 4), y * W * 4);
      return {width: W, height: H, rgba: rgba};
    },

    // The sound the page plays: 16-bit stereo frames, queued in the worklet.
    // Before the worklet is there, they wait here: the newest 100 ms, what
    // the worklet starts with (the older ones would come late), or all of
    // them when the page records the sound.
    openAudio: function(rate) {
      var P = ZynorPage;
      if (typeof AudioWorkletNode === 'undefined' || !window.isSecureContext) {
        P.audioProblem = 'this page cannot play sound here (it needs an AudioWorklet on https or localhost)';
        return false;
      }
      var context;
      try {
        context = new AudioContext({sampleRate: rate, latencyHint: 'interactive'});
      } catch (e) {
        P.audioProblem = 'no sound: ' + e.message;
        return false;
      }
      var audio = {rate: rate, context: context, node: null, waiting: [], waitingFrames: 0};
      P.audio = audio;
      context.audioWorklet.addModule(Module['locateFile'] ? Module['locateFile']('zynor-audio.js', '') : 'zynor-audio.js')
        .then(function() {
          if (P.audio !== audio) return;
          audio.node = new AudioWorkletNode(context, 'zynor-output', {
            numberOfInputs: 0, outputChannelCount: [2],
            processorOptions: {leadFrames: Math.round(rate / 10), record: !!Module['zynorRecordAudio']},
          });
          audio.node.connect(context.destination);
          audio.waiting.forEach(function(chunk) { audio.node.port.postMessage(chunk, [chunk.buffer]); });
          audio.waiting = [];
          if (Module['zynorAudioChanged']) Module['zynorAudioChanged'](audio);
        })
        .catch(function(e) {
          P.audioProblem = 'no sound: ' + e;
          if (Module['zynorAudioChanged']) Module['zynorAudioChanged'](audio);
        });
      if (Module['zynorAudioChanged']) Module['zynorAudioChanged'](audio);
      return true;
    },

    writeAudio: function(ptr, count) {
      var audio = ZynorPage.audio;
      if (!audio || count <= 0) return;
      var chunk = HEAP16.slice(ptr >> 1, (ptr >> 1) + count * 2);
      if (audio.node) {
        audio.node.port.postMessage(chunk, [chunk.buffer]);
        return;
      }
      audio.waiting.push(chunk);
      audio.waitingFrames += count;
      while (!Module['zynorRecordAudio'] && audio.waitingFrames - audio.waiting[0].length / 2 >= audio.rate / 10) {
        audio.waitingFrames -= audio.waiting.shift().length / 2;
      }
    },

    closeAudio: function() {
      var audio = ZynorPage.audio;
      ZynorPage.audio = null;
      if (audio) audio.context.close();
    },

    // Starts the sound at a click or key: browsers keep it silent until one.
    resumeAudio: function() {
      var audio = ZynorPage.audio;
      if (audio && audio.context.state === 'suspended') audio.context.resume();
    },

    // Asks the worklet for its counts and, when it records, what it got and played.
    audioReport: function() {
      var audio = ZynorPage.audio;
      if (!audio || !audio.node) return Promise.resolve(null);
      return new Promise(function(resolve) {
        audio.node.port.onmessage = function(e) { resolve(e.data); };
        audio.node.port.postMessage({report: true});
      });
    },
  },

  zyn_web_wait_frame__deps: ['$ZynorPage'],
  zyn_web_wait_frame: function() {
    var P = ZynorPage, now = performance.now();
    if (P.resumedAt) {
      var busy = now - P.resumedAt;
      P.stats.busyMs += busy;
      if (busy > P.stats.busyMaxMs) P.stats.busyMaxMs = busy;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        P.resumedAt = performance.now();
        wakeUp();
      }
      requestAnimationFrame(wake);
      setTimeout(wake, 250);
    });
  },

  zyn_web_frame_done__deps: ['$ZynorPage'],
  zyn_web_frame_done: function(frame) {
    ZynorPage.stats.frames = frame;
    ZynorPage.listeners.forEach(function(listener) { listener(frame, ZynorPage); });
  },

  zyn_web_set_canvas_size__deps: ['$ZynorPage'],
  zyn_web_set_canvas_size: function(width, height) {
    var canvas = ZynorPage.theCanvas();
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (Module['zynorCanvasChanged']) Module['zynorCanvasChanged'](width, height);
  },

  zyn_web_set_title__deps: ['$ZynorPage'],
  zyn_web_set_title: function(text) { document.title = ZynorPage.latin1(text); },

  zyn_web_set_cursor_name__deps: ['$ZynorPage'],
  zyn_web_set_cursor_name: function(name) { ZynorPage.theCanvas().style.cursor = UTF8ToString(name); },

  zyn_web_set_cursor_pixels__deps: ['$ZynorPage'],
  zyn_web_set_cursor_pixels: function(argb, width, height, hotX, hotY) {
    var picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    var ctx = picture.getContext('2d'), image = ctx.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var v = HEAPU32[(argb >> 2) + i];
      image.data[i * 4] = v >>> 16 & 0xFF;
      image.data[i * 4 + 1] = v >>> 8 & 0xFF;
      image.data[i * 4 + 2] = v & 0xFF;
      image.data[i * 4 + 3] = v >>> 24;
    }
    ctx.putImageData(image, 0, 0);
    ZynorPage.theCanvas().style.cursor = 'url(' + picture.toDataURL() + ') ' + hotX + ' ' + hotY + ', auto';
  },

  zyn_web_present__deps: ['$ZynorPage'],
  zyn_web_present: function(ptr, pitch, width, height, sx, sy, sw, sh, dx, dy, dw, dh, cx, cy, cw, ch) {
    var P = ZynorPage, start = performance.now();
    if (!P.present) P.startPresent();
    (P.present === 'webgl' ? P.drawWebgl : P.draw2d)(ptr, pitch, width, height, sx, sy, sw, sh, dx, dy, dw, dh,
                                                      cx, cy, cw, ch);
    var end = performance.now();
    P.stats.presents += 1;
    P.stats.presentMs += end - start;
    if (!P.stats.firstPictureMs) {
      P.stats.firstPictureMs = end;
      if (Module['zynorFirstPicture']) Module['zynorFirstPicture'](end);
    }
  },

  zyn_web_screen_width: function() { return window.screen.width | 0; },
  zyn_web_screen_height: function() { return window.screen.height | 0; },

  zyn_web_audio_open__deps: ['$ZynorPage'],
  zyn_web_audio_open: function(rate) { return ZynorPage.openAudio(rate) ? 1 : 0; },
  zyn_web_audio_write__deps: ['$ZynorPage'],
  zyn_web_audio_write: function(frames, count) { ZynorPage.writeAudio(frames, count); },
  zyn_web_audio_close__deps: ['$ZynorPage'],
  zyn_web_audio_close: function() { ZynorPage.closeAudio(); },

  zyn_web_message_box__deps: ['$ZynorPage'],
  zyn_web_message_box: function(text, caption) {
    var t = ZynorPage.latin1(text), c = ZynorPage.latin1(caption);
    if (Module['zynorMessageBox']) Module['zynorMessageBox'](t, c);
    else console.log('[' + c + '] ' + t);
  },

  zyn_web_canvas_point__deps: ['$ZynorPage'],
  zyn_web_canvas_point: function(clientX, clientY, px, py) {
    var canvas = ZynorPage.theCanvas(), rect = canvas.getBoundingClientRect();
    if (!(rect.width > 0 && rect.height > 0)) return 0;
    HEAP32[px >> 2] = Math.floor((clientX - rect.left) * canvas.width / rect.width);
    HEAP32[py >> 2] = Math.floor((clientY - rect.top) * canvas.height / rect.height);
    return 1;
  },
});
