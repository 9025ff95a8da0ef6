// The page side of the browser build: the canvas and its layout, drawing the
// frame's list of numbers (WebDrawer), pictures rasterized by the browser,
// text with the game's web font, pointer/key/back/visibility events, Web
// Audio, and the browser's local storage. Linked with --js-library.

var TapfallLibrary = {
  $TF: {
    strings: [],
    pictures: {},      // picture file path -> {img, w, h, ok}
    rasters: null,     // "name@px" -> canvas, least recently used first (a Map, made at start)
    rasterPixels: 0,
    tinted: null,      // "name@px#rgb" -> canvas (a Map)
    dot: null,
    ctx: null,
    canvas: null,
    ratio: 1,
    font: 'TapfallSans',
    maxAspect: 9 / 16, // widest portrait shape (the game's own); wider windows get bars at the sides
    audio: null,
    clips: [null],     // clip number -> {path, buffer, decoding}
    effects: null,     // the effects playing (a Set)
    music: null,       // {id, loop, volume, source, gain}
    wantMusic: null,
    waiting: 0,        // pictures a frame wanted that were still loading

    // The canvas, laid out the first time anyone asks: the game reads the
    // screen's size while it builds its scene, before the first frame.
    ensureCanvas: function() {
      if (TF.canvas) return TF.canvas;
      TF.canvas = document.getElementById('game');
      TF.ctx = TF.canvas.getContext('2d', {alpha: false});
      TF.layout();
      window.addEventListener('resize', TF.layout);
      window.addEventListener('orientationchange', TF.layout);
      return TF.canvas;
    },

    layout: function() {
      var c = TF.canvas;
      var vw = window.innerWidth, vh = window.innerHeight;
      var w = Math.min(vw, Math.round(vh * TF.maxAspect)), h = vh;
      TF.ratio = window.devicePixelRatio || 1;
      c.style.width = w + 'px';
      c.style.height = h + 'px';
      c.style.left = Math.round((vw - w) / 2) + 'px';
      var pw = Math.max(1, Math.round(w * TF.ratio)), ph = Math.max(1, Math.round(h * TF.ratio));
      if (c.width !== pw || c.height !== ph) { c.width = pw; c.height = ph; }
    },

    toCanvas: function(e) {
      var r = TF.canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * TF.canvas.width / r.width, (e.clientY - r.top) * TF.canvas.height / r.height];
    },

    picture: function(name) {
      var p = TF.pictures[name];
      if (p) return p;
      p = TF.pictures[name] = {img: null, w: 100, h: 100, ok: false};
      var bytes;
      try { bytes = FS.readFile(name); } catch (e) { return p; }
      var img = new Image();
      p.img = img;
      p.loading = new Promise(function(resolve) {
        img.onload = function() {
          p.w = img.naturalWidth || 100; p.h = img.naturalHeight || 100; p.ok = true; resolve();
        };
        img.onerror = function() { console.warn('draw: the browser cannot read picture ' + name); resolve(); };
      });
      img.src = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
      return p;
    },

    // The picture rasterized with its longer side near `px` (sizes go in
    // steps of about 9%, so a scale tween reuses a few of them).
    raster: function(name, px) {
      var p = TF.picture(name);
      if (!p.ok) return null;
      var step = Math.pow(2, Math.ceil(Math.log2(Math.max(2, Math.min(px, 2048))) * 8) / 8);
      var size = Math.min(2048, Math.ceil(step));
      var key = name + '@' + size;
      var r = TF.rasters.get(key);
      if (r) { TF.rasters.delete(key); TF.rasters.set(key, r); return r; }
      var k = size / Math.max(p.w, p.h);
      r = document.createElement('canvas');
      r.width = Math.max(1, Math.round(p.w * k)); r.height = Math.max(1, Math.round(p.h * k));
      r.getContext('2d').drawImage(p.img, 0, 0, r.width, r.height);
      TF.rasters.set(key, r);
      TF.rasterPixels += r.width * r.height;
      while (TF.rasterPixels > 48e6 && TF.rasters.size > 1) {
        var oldest = TF.rasters.keys().next().value;
        var o = TF.rasters.get(oldest);
        TF.rasterPixels -= o.width * o.height;
        TF.rasters.delete(oldest);
      }
      return r;
    },

    softDot: function() {
      if (TF.dot) return TF.dot;
      var n = 32, c = document.createElement('canvas');
      c.width = c.height = n;
      var g = c.getContext('2d'), img = g.createImageData(n, n);
      for (var y = 0; y < n; ++y) for (var x = 0; x < n; ++x) {
        var dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
        var a = Math.max(0, Math.min(1, 1 - Math.sqrt(dx * dx + dy * dy)));
        var i = (y * n + x) * 4;
        img.data[i] = img.data[i + 1] = img.data[i + 2] = 255; img.data[i + 3] = Math.round(a * a * 255);
      }
      g.putImageData(img, 0, 0);
      return TF.dot = c;
    },

    // The source multiplied by the colour (alpha stays the source's).
    tint: function(src, key, r, g, b) {
      var q = function(v) { return Math.round(v * 32); };
      var k = key + '#' + q(r) + ',' + q(g) + ',' + q(b);
      var t = TF.tinted.get(k);
      if (t) return t;
      t = document.createElement('canvas');
      t.width = src.width; t.height = src.height;
      var c = t.getContext('2d');
      c.drawImage(src, 0, 0);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = 'rgb(' + q(r) * 8 + ',' + q(g) * 8 + ',' + q(b) * 8 + ')';
      c.fillRect(0, 0, t.width, t.height);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(src, 0, 0);
      TF.tinted.set(k, t);
      if (TF.tinted.size > 600) TF.tinted.delete(TF.tinted.keys().next().value);
      return t;
    },

    // What to draw for a sprite number at `px`, tinted; null: nothing yet.
    source: function(sprite, px, r, g, b) {
      var src, key;
      if (sprite === -2) { src = TF.softDot(); key = '.dot'; }
      else if (sprite === -1) return 'plain';
      else {
        var name = TF.strings[sprite];
        src = TF.raster(name, px);
        if (!src) { if (TF.pictures[name].img) TF.waiting++; return null; }
        key = name + '@' + src.width;
      }
      if (r > 0.99 && g > 0.99 && b > 0.99) return src;
      return TF.tint(src, key, r, g, b);
    },

    // A copy of a JavaScript string in the game's memory (the game frees it).
    newString: function(s) {
      var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },

    css: function(r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },

    wrapLines: function(ctx, text, width) {
      var out = [];
      text.split('\n').forEach(function(para) {
        if (!(width > 0)) { out.push(para); return; }
        var words = para.split(' '), line = '';
        words.forEach(function(w) {
          var next = line ? line + ' ' + w : w;
          if (line && ctx.measureText(next).width > width) { out.push(line); line = w; } else line = next;
        });
        out.push(line);
      });
      return out;
    },

    text: function(ctx, c, i) {
      var s = TF.strings[c[i]], left = c[i + 1], top = c[i + 2], bw = c[i + 3], bh = c[i + 4], size = c[i + 5];
      var bold = c[i + 6], col = c[i + 7], row = c[i + 8], wrap = c[i + 9];
      var colour = TF.css(c[i + 10], c[i + 11], c[i + 12], c[i + 13]);
      var outline = c[i + 14], oa = c[i + 18], sa = c[i + 22], sdx = c[i + 23], sdy = c[i + 24];
      ctx.font = (bold ? 'bold ' : '') + size + 'px ' + TF.font;
      var lines = TF.wrapLines(ctx, s, wrap);
      var lh = size * 1.164, ascent = size * 0.928;
      var widths = lines.map(function(l) { return ctx.measureText(l).width; });
      var w = Math.max.apply(null, widths), h = lines.length * lh;
      var x = left + (bw - w) * col / 2, y = top + (bh - h) * row / 2;
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      var each = function(fn) {
        for (var n = 0; n < lines.length; ++n) fn(lines[n], x + (w - widths[n]) * col / 2, y + n * lh + ascent);
      };
      if (sa > 0) {
        ctx.fillStyle = TF.css(c[i + 19], c[i + 20], c[i + 21], sa);
        each(function(l, lx, ly) { ctx.fillText(l, lx + sdx, ly - sdy); });
      }
      if (outline > 0 && oa > 0) {
        ctx.strokeStyle = TF.css(c[i + 15], c[i + 16], c[i + 17], oa);
        ctx.lineWidth = outline * 2;
        ctx.lineJoin = 'round';
        each(function(l, lx, ly) { ctx.strokeText(l, lx, ly); });
      }
      ctx.fillStyle = colour;
      each(function(l, lx, ly) { ctx.fillText(l, lx, ly); });
    },

    draw: function(c) {
      var ctx = TF.ctx, n = c.length, i = 0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      while (i < n) {
        var op = c[i];
        if (op === 1) {  // clear
          ctx.fillStyle = TF.css(c[i + 1], c[i + 2], c[i + 3], 1);
          ctx.fillRect(0, 0, TF.canvas.width, TF.canvas.height);
          i += 4;
        } else if (op === 2) {  // picture: sprite px cx cy w h angle flipX flipY r g b a
          var src = TF.source(c[i + 1], c[i + 2], c[i + 10], c[i + 11], c[i + 12]);
          if (src) {
            var w = c[i + 5], h = c[i + 6];
            ctx.globalAlpha = c[i + 13];
            ctx.setTransform(1, 0, 0, 1, c[i + 3], c[i + 4]);
            if (c[i + 7]) ctx.rotate(c[i + 7]);
            if (c[i + 8] || c[i + 9]) ctx.scale(c[i + 8] ? -1 : 1, c[i + 9] ? -1 : 1);
            if (src === 'plain') { ctx.fillStyle = TF.css(c[i + 10], c[i + 11], c[i + 12], 1); ctx.fillRect(-w / 2, -h / 2, w, h); }
            else ctx.drawImage(src, -w / 2, -h / 2, w, h);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
          }
          i += 14;
        } else if (op === 3) {  // part: sprite px sx sy sw sh dx dy dw dh r g b a
          var src = TF.source(c[i + 1], c[i + 2], c[i + 11], c[i + 12], c[i + 13]);
          if (src) {
            ctx.globalAlpha = c[i + 14];
            if (src === 'plain') { ctx.fillStyle = TF.css(c[i + 11], c[i + 12], c[i + 13], 1); ctx.fillRect(c[i + 7], c[i + 8], c[i + 9], c[i + 10]); }
            else {
              var sw = src.width, sh = src.height;
              ctx.drawImage(src, c[i + 3] * sw, c[i + 4] * sh, Math.max(1e-3, c[i + 5] * sw), Math.max(1e-3, c[i + 6] * sh),
                            c[i + 7], c[i + 8], c[i + 9], c[i + 10]);
            }
          }
          i += 15;
        } else if (op === 4) {  // radial: sprite px x y w h r g b a n pts
          var src = TF.source(c[i + 1], c[i + 2], c[i + 7], c[i + 8], c[i + 9]);
          var count = c[i + 11];
          if (src) {
            ctx.save();
            ctx.beginPath();
            for (var k = 0; k < count; ++k) {
              var px = c[i + 12 + k * 2], py = c[i + 13 + k * 2];
              if (k === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py);
            }
            ctx.closePath();
            ctx.clip();
            ctx.globalAlpha = c[i + 10];
            if (src === 'plain') { ctx.fillStyle = TF.css(c[i + 7], c[i + 8], c[i + 9], 1); ctx.fillRect(c[i + 3], c[i + 4], c[i + 5], c[i + 6]); }
            else ctx.drawImage(src, c[i + 3], c[i + 4], c[i + 5], c[i + 6]);
            ctx.restore();
          }
          i += 12 + count * 2;
        } else if (op === 5) {  // line: sprite px ax ay bx by width r g b a
          var src = TF.source(c[i + 1], c[i + 2], c[i + 8], c[i + 9], c[i + 10]);
          if (src) {
            var ax = c[i + 3], ay = c[i + 4], dx = c[i + 5] - ax, dy = c[i + 6] - ay, wd = c[i + 7];
            var len = Math.sqrt(dx * dx + dy * dy);
            ctx.globalAlpha = c[i + 11];
            ctx.setTransform(1, 0, 0, 1, ax, ay);
            ctx.rotate(Math.atan2(dy, dx));
            if (src === 'plain') { ctx.fillStyle = TF.css(c[i + 8], c[i + 9], c[i + 10], 1); ctx.fillRect(0, -wd / 2, len, wd); }
            else ctx.drawImage(src, 0, -wd / 2, len, wd);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
          }
          i += 12;
        } else if (op === 6) {  // text
          ctx.globalAlpha = 1;
          TF.text(ctx, c, i + 1);
          i += 26;
        } else if (op === 7) {  // placeholder: cx cy w h angle
          ctx.globalAlpha = 1;
          ctx.setTransform(1, 0, 0, 1, c[i + 1], c[i + 2]);
          ctx.rotate(c[i + 5]);
          ctx.fillStyle = '#ff00ff';
          ctx.fillRect(-c[i + 3] / 2, -c[i + 4] / 2, c[i + 3], c[i + 4]);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          i += 6;
        } else {
          console.error('draw: unknown operation ' + op + ' at ' + i);
          break;
        }
      }
      ctx.globalAlpha = 1;
    },

    // --- sound ---------------------------------------------------------
    unlockAudio: function() {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      if (!TF.audio) {
        try { TF.audio = new AC(); } catch (e) { console.warn('audio: no Web Audio (' + e + '); the game plays silently'); return; }
        for (var id = 1; id < TF.clips.length; ++id) TF.decode(id);
      }
      if (TF.audio.state === 'suspended' && !document.hidden) TF.audio.resume();
    },

    decode: function(id) {
      var clip = TF.clips[id];
      if (!TF.audio || !clip || clip.buffer || clip.decoding) return;
      clip.decoding = true;
      var bytes;
      try { bytes = FS.readFile(clip.path); } catch (e) { return; }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      TF.audio.decodeAudioData(copy, function(buffer) {
        clip.buffer = buffer;
        if (TF.wantMusic && TF.wantMusic.id === id) TF.startMusic();
      }, function() { console.warn('audio: the browser cannot decode ' + clip.path); });
    },

    startMusic: function() {
      var want = TF.wantMusic;
      if (TF.music) { try { TF.music.source.stop(); } catch (e) {} TF.music = null; }
      if (!want || !TF.audio) return;
      var clip = TF.clips[want.id];
      if (!clip || !clip.buffer) { TF.decode(want.id); return; }
      var source = TF.audio.createBufferSource(), gain = TF.audio.createGain();
      source.buffer = clip.buffer;
      source.loop = !!want.loop;
      gain.gain.value = want.volume;
      source.connect(gain).connect(TF.audio.destination);
      source.start();
      TF.music = {source: source, gain: gain};
    },

    // --- the frame loop ------------------------------------------------
    start: function() {
      // (Maps and Sets do not survive the library's own copying: made here.)
      TF.rasters = new Map();
      TF.tinted = new Map();
      TF.effects = new Set();
      Module['tapfallPage'] = TF;  // for a look from outside (tests/web)
      var c = TF.canvas = document.getElementById('game');
      TF.ctx = c.getContext('2d', {alpha: false});
      TF.layout();
      window.addEventListener('resize', TF.layout);
      window.addEventListener('orientationchange', TF.layout);

      var pointer = function(kind) {
        return function(e) {
          var p = TF.toCanvas(e), touch = e.pointerType === 'touch' || e.pointerType === 'pen';
          var id = touch ? e.pointerId : ({0: 0, 2: 1, 1: 2})[e.button] || 0;
          // Browsers let sound start on a mouse press, or when a finger lifts.
          if (kind === 0 && !touch || kind === 2) TF.unlockAudio();
          if (kind === 0) { try { c.setPointerCapture(e.pointerId); } catch (x) {} }
          if (kind === 1 && !touch) id = 0;
          Module['_tapfall_pointer'](kind, touch ? 1 : 0, id, p[0], p[1]);
          e.preventDefault();
        };
      };
      c.addEventListener('pointerdown', pointer(0));
      c.addEventListener('pointermove', pointer(1));
      c.addEventListener('pointerup', pointer(2));
      c.addEventListener('pointercancel', pointer(3));
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      var key = function(down) {
        return function(e) {
          if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
          if (down) TF.unlockAudio();
          Module['ccall']('tapfall_key', null, ['string', 'number'], [e.key, down ? 1 : 0]);
          if (e.key === 'Escape' || e.key === 'Tab' || e.key === ' ' || e.key.indexOf('Arrow') === 0) e.preventDefault();
        };
      };
      window.addEventListener('keydown', key(true));
      window.addEventListener('keyup', key(false));
      // The phone's back gesture steps back through the page's history: one
      // entry of our own is kept on top, and each step back is the back key.
      history.pushState({tapfall: true}, '');
      window.addEventListener('popstate', function() {
        Module['ccall']('tapfall_key', null, ['string', 'number'], ['GoBack', 1]);
        Module['ccall']('tapfall_key', null, ['string', 'number'], ['GoBack', 0]);
        history.pushState({tapfall: true}, '');
      });
      document.addEventListener('visibilitychange', function() {
        Module['_tapfall_focus'](document.hidden ? 0 : 1);
        if (TF.audio) { if (document.hidden) TF.audio.suspend(); else TF.audio.resume(); }
      });

      // The page shows once a frame has every picture it draws (they load as
      // they are first asked for); the other pictures load after that, a
      // few at a time, so a popup never opens with a picture missing.
      var rest = [];
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(f) {
          if (f === '.' || f === '..') return;
          var path = dir + '/' + f;
          if (FS.isDir(FS.stat(path).mode)) walk(path);
          else if (/\.svg$/.test(f)) rest.push(path);
        });
      };
      try { walk('/data/art'); } catch (e) { console.warn('draw: no pictures in the data: ' + e); }
      var preload = function() {
        for (var n = 0; n < 6 && rest.length; ++n) TF.picture(rest.pop());
        if (rest.length) setTimeout(preload, 16);
      };
      var frames = 0;
      var tick = function(t) {
        TF.waiting = 0;
        Module['_tapfall_frame'](t);
        ++frames;
        if (!Module['tapfallStarted'] && TF.waiting === 0 && frames >= 2) {
          Module['tapfallStarted'] = true;
          Module['tapfallStartedAt'] = performance.now();
          c.style.visibility = 'visible';
          if (Module['onGameStarted']) Module['onGameStarted']();
          preload();
        }
        requestAnimationFrame(tick);
      };
      (window.tapfallFonts || Promise.resolve()).then(function() { requestAnimationFrame(tick); });
    },
  },

  tapfall_web_start__deps: ['$TF', '$FS'],
  tapfall_web_start: function() { TF.start(); },
  tapfall_web_canvas_width__deps: ['$TF'],
  tapfall_web_canvas_width: function() { return TF.ensureCanvas().width; },
  tapfall_web_canvas_height__deps: ['$TF'],
  tapfall_web_canvas_height: function() { return TF.ensureCanvas().height; },
  tapfall_web_pixel_ratio__deps: ['$TF'],
  tapfall_web_pixel_ratio: function() { TF.ensureCanvas(); return TF.ratio; },
  tapfall_web_online: function() { return navigator.onLine === false ? 0 : 1; },
  tapfall_web_open_url: function(url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },

  tapfall_web_strings__deps: ['$TF'],
  tapfall_web_strings: function(ptrs, first, count) {
    for (var i = 0; i < count; ++i) TF.strings[first + i] = UTF8ToString(HEAP32[(ptrs >> 2) + i]);
  },
  tapfall_web_forget_strings__deps: ['$TF'],
  tapfall_web_forget_strings: function() { TF.strings = []; },
  tapfall_web_draw__deps: ['$TF'],
  tapfall_web_draw: function(ptr, count) {
    if (TF.ctx) TF.draw(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count));
  },

  tapfall_audio_clip__deps: ['$TF'],
  tapfall_audio_clip: function(path) {
    TF.clips.push({path: UTF8ToString(path), buffer: null, decoding: false});
    var id = TF.clips.length - 1;
    TF.decode(id);
    return id;
  },
  tapfall_audio_play__deps: ['$TF'],
  tapfall_audio_play: function(id, volume) {
    var clip = TF.clips[id];
    if (!TF.audio || TF.audio.state !== 'running' || !clip) return;
    if (!clip.buffer) { TF.decode(id); return; }
    var source = TF.audio.createBufferSource(), gain = TF.audio.createGain();
    source.buffer = clip.buffer;
    gain.gain.value = volume;
    source.connect(gain).connect(TF.audio.destination);
    TF.effects.add(source);
    source.onended = function() { TF.effects.delete(source); };
    source.start();
  },
  tapfall_audio_stop_effects__deps: ['$TF'],
  tapfall_audio_stop_effects: function() {
    TF.effects.forEach(function(s) { try { s.stop(); } catch (e) {} });
    TF.effects.clear();
  },
  tapfall_audio_music__deps: ['$TF'],
  tapfall_audio_music: function(id, loop, volume) {
    TF.wantMusic = id > 0 ? {id: id, loop: loop, volume: volume} : null;
    TF.startMusic();
  },
  tapfall_audio_music_volume__deps: ['$TF'],
  tapfall_audio_music_volume: function(volume) {
    if (TF.wantMusic) TF.wantMusic.volume = volume;
    if (TF.music) TF.music.gain.gain.value = volume;
  },

  tapfall_storage_get: function(key) {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    return v === null ? 0 : TF.newString(v);
  },
  tapfall_storage_set: function(key, value) {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; } catch (e) { return 0; }
  },
  tapfall_storage_remove: function(key) {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
  },
  tapfall_storage_keys: function() {
    var keys = [];
    try { for (var i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i)); } catch (e) { return 0; }
    return TF.newString(JSON.stringify(keys));
  },
};

autoAddDeps(TapfallLibrary, '$TF');
mergeInto(LibraryManager.library, TapfallLibrary);
