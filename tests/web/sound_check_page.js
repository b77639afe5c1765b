// Plays the browser's sound (brambleward-sound-check: web_sound.cpp and web_sound.js) on sound
// files made here, and holds what comes out against what the desktop plays: at volume v each
// channel carries v/100 of the file's level, a mono file the same in both channels, an effect
// started from its beginning on each play, the music's buffer, loop, volume, play and stop as
// the desktop's sounds take them, and nothing once the sound has closed. Each scenario renders
// into an OfflineAudioContext, which the sound takes for the page's AudioContext: its output is
// known sample for sample. The autoplay scenarios play on the real context, which the browser
// holds suspended until a key or a click.
'use strict';

var RATE = 48000;
// The game's order of sounds (media.h: Sound), effects and music changes (SoundOp).
var SOUND = {poppy: 1, whitefire: 2, boss: 3, dead: 4, pluck1: 5, pluck2: 6};
var FIRE = 0, PICKUP = 1;
var OP = {stop: 1, buffer: 2, loop: 3, volume: 4, play: 5};

// The files' samples: a function of (channel, frame) to a level, stored as 16-bit PCM; `levels`
// keeps what the file holds, channel by channel.
function tone(channels, rate, frames, level) {
  var levels = [];
  for (var c = 0; c < channels; ++c) {
    var samples = new Float64Array(frames);
    for (var i = 0; i < frames; ++i)
      samples[i] = Math.max(-32768, Math.min(32767, Math.round(level(c, i) * 32768))) / 32768;
    levels.push(samples);
  }
  return {channels: channels, rate: rate, frames: frames, levels: levels};
}

var FILES = {
  poppy: tone(2, RATE, 4800, function(c, i) {
    return c === 0 ? 0.5 * Math.sin(2 * Math.PI * i / 128) : 0.25 * Math.sin(2 * Math.PI * i / 96);
  }),
  whitefire: tone(1, RATE, 4800, function(c, i) { return 0.6 * Math.sin(2 * Math.PI * i / 160); }),
  // The pack's own kind: mono at 22050 Hz, which the browser plays at its own rate.
  boss: tone(1, 22050, 22050, function(c, i) { return 0.5 * Math.sin(2 * Math.PI * i / 50); }),
  dead: tone(2, RATE, 2400, function(c, i) {
    return c === 0 ? 0.8 * i / 2400 : 0.3 * Math.cos(2 * Math.PI * i / 64);
  }),
  pluck1: tone(1, RATE, 2400, function(c, i) {
    return 0.9 * (1 - i / 2400) * Math.sin(2 * Math.PI * i / 48);
  }),
};

function wavBytes(file) {
  var dataBytes = file.frames * file.channels * 2;
  var view = new DataView(new ArrayBuffer(44 + dataBytes));
  var text = function(at, s) {
    for (var k = 0; k < 4; ++k) view.setUint8(at + k, s.charCodeAt(k));
  };
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, file.channels, true);
  view.setUint32(24, file.rate, true);
  view.setUint32(28, file.rate * file.channels * 2, true);
  view.setUint16(32, file.channels * 2, true);
  view.setUint16(34, 16, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
  for (var i = 0; i < file.frames; ++i)
    for (var c = 0; c < file.channels; ++c)
      view.setInt16(44 + (i * file.channels + c) * 2, Math.round(file.levels[c][i] * 32768), true);
  return new Uint8Array(view.buffer);
}

// The data folder as the page writes it: the files made here, PLUCK2 as given (a missing file
// when undefined).
function writeFiles(pluck2) {
  FS.mkdir('sound');
  for (var name in FILES) FS.writeFile('sound/' + name + '.wav', wavBytes(FILES[name]));
  if (pluck2 !== undefined) FS.writeFile('sound/pluck2.wav', pluck2);
}

// What the desktop plays: FILE started at frame START at GAIN, looping or once, written from
// frame FROM (START unless given) to END.
function Expected(frames) {
  this.frames = frames;
  this.channels = [new Float64Array(frames), new Float64Array(frames)];
}
Expected.prototype.add = function(file, start, gain, loop, end, from) {
  end = Math.min(end === undefined ? this.frames : end, this.frames);
  if (!loop) end = Math.min(end, start + file.frames);
  for (var c = 0; c < 2; ++c) {
    var levels = file.levels[file.channels === 1 ? 0 : c];
    for (var t = from === undefined ? start : from; t < end; ++t)
      this.channels[c][t] += gain * levels[(t - start) % file.frames];
  }
};

// The first frame where the output is not what was expected, in a line; null when none is.
function difference(rendered, expected) {
  for (var c = 0; c < 2; ++c) {
    var got = rendered.getChannelData(c), want = expected.channels[c];
    for (var t = 0; t < expected.frames; ++t) {
      if (Math.abs(got[t] - want[t]) > 1e-6)
        return 'channel ' + c + ' at frame ' + t + ' (' + (t / RATE).toFixed(4) + ' s): ' +
            got[t].toFixed(6) + ', the desktop plays ' + want[t].toFixed(6);
    }
  }
  return null;
}

// Runs the sound on an OfflineAudioContext of FRAMES frames: each event's calls at its frame (a
// whole number of render quanta). Resolves to the rendered buffer.
function renderOffline(frames, events) {
  var context = new OfflineAudioContext(2, frames, RATE);
  window.AudioContext = function() { return context; };
  Module._bw_check_open();
  events.forEach(function(event) {
    if (event.frame === 0) {
      event.calls();
      return;
    }
    context.suspend(event.frame / RATE).then(function() {
      event.calls();
      context.resume();
    });
  });
  return context.startRendering();
}

function music(op, buffer, loop, volume) {
  Module._bw_check_music(OP[op], SOUND[buffer] || 0, loop ? 1 : 0, volume);
}
// The music as the game's Area load gives it: buffer, loop on, volume 40, started.
function areaMusic(buffer) {
  ['buffer', 'loop', 'volume', 'play'].forEach(function(op) { music(op, buffer, true, 40); });
}

// The music on `name` at 40, as an Area starts it, over `frames`: 0.40 of the file's level in
// each channel, looping.
function musicAtItsVolume(name, frames) {
  writeFiles(undefined);
  return renderOffline(frames, [{frame: 0, calls: function() { areaMusic(name); }}])
      .then(function(rendered) {
        var expected = new Expected(frames);
        expected.add(FILES[name], 0, 0.4, true);
        return difference(rendered, expected);
      });
}

var SCENARIOS = {
  'the music at its volume, stereo': function() { return musicAtItsVolume('poppy', 12000); },
  'a mono file the same in both channels': function() {
    return musicAtItsVolume('whitefire', 9600);
  },

  // The pack's files are mono at 22050 Hz: the browser resamples them, so the level is
  // measured over whole periods of the tone, and the channels are the same sample for sample.
  'a mono file of the pack\'s rate': function() {
    writeFiles(undefined);
    var frames = 24000;
    return renderOffline(frames, [{frame: 0, calls: function() { areaMusic('boss'); }}])
        .then(function(rendered) {
          var left = rendered.getChannelData(0), right = rendered.getChannelData(1);
          var squares = 0, from = 4800, to = 4800 + 480 * 30; // 30 periods of 441 Hz
          for (var t = 0; t < frames; ++t) {
            if (left[t] !== right[t]) return 'the channels differ at frame ' + t;
            if (t >= from && t < to) squares += left[t] * left[t];
          }
          var level = Math.sqrt(squares / (to - from)), want = 0.4 * 0.5 / Math.SQRT2;
          if (Math.abs(level / want - 1) > 0.01)
            return 'the tone plays at ' + level.toFixed(5) + ', the desktop at ' + want.toFixed(5);
          return null;
        });
  },

  // The fire sound from its beginning on each play, the first cut where the second starts; the
  // pickup sound's file is not a sound: silence.
  'the effects': function() {
    writeFiles(new TextEncoder().encode('not a sound at all'));
    var frames = 6400;
    return renderOffline(frames, [
      {frame: 0, calls: function() { Module._bw_check_play(FIRE); Module._bw_check_play(PICKUP); }},
      {frame: 1280, calls: function() { Module._bw_check_play(FIRE); }},
    ]).then(function(rendered) {
      var expected = new Expected(frames);
      expected.add(FILES.pluck1, 0, 1, false, 1280);
      expected.add(FILES.pluck1, 1280, 1, false);
      return difference(rendered, expected);
    });
  },

  // The game's changes to the music, as the desktop's sound takes them.
  'the music\'s changes': function() {
    writeFiles(undefined);
    var frames = 20480;
    return renderOffline(frames, [
      {frame: 0, calls: function() { areaMusic('poppy'); }},
      // Started again while it plays (after one pass and a half): from its beginning.
      {frame: 6400, calls: function() { music('play', 'poppy', true, 40); }},
      // A new volume holds at once for what plays.
      {frame: 8960, calls: function() { music('volume', 'poppy', true, 100); }},
      // A new buffer stops it (the boss cue), at the volume the buffer comes with.
      {frame: 10240, calls: function() { music('stop', 'poppy', true, 100);
                                         music('buffer', 'dead', true, 40); }},
      {frame: 11520, calls: function() { music('play', 'dead', true, 40); }},
      // Looping turned off while it plays: it plays on to the end of the pass.
      {frame: 12800, calls: function() { music('loop', 'dead', false, 40); }},
      // ... and turned on after the end starts nothing.
      {frame: 15360, calls: function() { music('loop', 'dead', true, 40); }},
      {frame: 16640, calls: function() { areaMusic('poppy'); }},
      {frame: 19200, calls: function() { music('stop', 'poppy', true, 40); }},
    ]).then(function(rendered) {
      var expected = new Expected(frames);
      expected.add(FILES.poppy, 0, 0.4, true, 6400);
      expected.add(FILES.poppy, 6400, 0.4, true, 8960);
      expected.add(FILES.poppy, 6400, 1, true, 10240, 8960);
      expected.add(FILES.dead, 11520, 0.4, false);
      expected.add(FILES.poppy, 16640, 0.4, true, 19200);
      return difference(rendered, expected);
    });
  },

  // Once the sound has closed, nothing sounds, whatever the game still asks.
  'closed': function() {
    writeFiles(undefined);
    var frames = 6400;
    return renderOffline(frames, [
      {frame: 0, calls: function() { areaMusic('whitefire'); Module._bw_check_play(FIRE); }},
      {frame: 2560, calls: function() { Module._bw_check_close(); }},
      {frame: 3840, calls: function() { Module._bw_check_play(FIRE); areaMusic('poppy');
                                        Module._bw_check_open(); areaMusic('poppy'); }},
    ]).then(function(rendered) {
      var expected = new Expected(frames);
      expected.add(FILES.whitefire, 0, 0.4, true, 2560);
      expected.add(FILES.pluck1, 0, 1, false, 2560);
      return difference(rendered, expected);
    });
  },
};

function runScenario(name) {
  return SCENARIOS[name]();
}

// The real context: taken where the sound makes it (the window's AudioContext constructor, as a
// test's init script can), and its output tapped where the sound connects to it.
var live = {context: null, analysers: null};
function watchRealContext() {
  var Real = window.AudioContext;
  window.AudioContext = function() {
    live.context = new Real();
    var splitter = live.context.createChannelSplitter(2);
    live.analysers = [0, 1].map(function(c) {
      var analyser = live.context.createAnalyser();
      analyser.fftSize = 4096;
      splitter.connect(analyser, c);
      return analyser;
    });
    live.splitter = splitter;
    return live.context;
  };
  var connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target) {
    var result = connect.apply(this, arguments);
    if (live.context && target === live.context.destination) connect.call(this, live.splitter);
    return result;
  };
}

// Opens the sound on the real context with the title music started, as the game does, from the
// page's own start (sound_check.html?live): a script run by the test tool counts as the
// player's gesture.
function openLive() {
  writeFiles(undefined);
  watchRealContext();
  Module._bw_check_open();
  areaMusic('poppy');
}

// After a few animation frames: the real context's state and clock.
function liveState() {
  return new Promise(function(resolve) {
    var frames = 0;
    var frame = function() {
      if (++frames < 10) return requestAnimationFrame(frame);
      resolve({state: live.context.state, time: live.context.currentTime});
    };
    requestAnimationFrame(frame);
  });
}

// Once the context runs and has played a fifth of a second: the peak level of each channel.
function liveLevels() {
  var context = live.context;
  return new Promise(function(resolve) {
    var look = function() {
      if (context.state !== 'running' || context.currentTime < 0.2)
        return requestAnimationFrame(look);
      resolve(live.analysers.map(function(analyser) {
        var samples = new Float32Array(analyser.fftSize);
        analyser.getFloatTimeDomainData(samples);
        var peak = 0;
        for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
        return peak;
      }));
    };
    look();
  });
}

// The data pack's own six files (served under pack/), read as the game opens its sound;
// resolves to how long the opening took, in milliseconds.
function openPack() {
  var names = ['poppy', 'whitefire', 'boss', 'dead', 'pluck1', 'pluck2'];
  return Promise.all(names.map(function(name) {
    return fetch('pack/sound/' + name + '.wav').then(function(response) {
      return response.arrayBuffer();
    });
  })).then(function(files) {
    FS.mkdir('sound');
    files.forEach(function(bytes, i) {
      FS.writeFile('sound/' + names[i] + '.wav', new Uint8Array(bytes));
    });
    var begin = performance.now();
    Module._bw_check_open();
    return performance.now() - begin;
  });
}
