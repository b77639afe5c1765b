// The game's sound on Web Audio (linked with --js-library; web_sound.cpp calls it). One
// AudioContext, made with the window's AudioContext constructor when the sound opens; a buffer
// for each sound file the game could read; three voices (the two effects and the music), each a
// gain at its volume into the context's output, playing one source at a time. A mono buffer
// comes out of both channels at its own level (Web Audio copies a mono input into each channel
// of a stereo output), so a gain of v/100 is the game's level v.
//
// Browsers let a page sound only after a key or a click. The context starts suspended, its
// clock standing at 0; a source started meanwhile starts at that time, so the title music
// plays from its beginning once the first keydown or pointerdown (listened for on the window,
// before anything else sees it) resumes the context.
//
// A test finds the context where the sound makes it: `new window.AudioContext()` (or
// webkitAudioContext), once, as the game opens its sound at start-up; an init script that
// wraps that constructor holds it, and the voices' gains are connected to its destination
// (tests/web/sound_check_page.js taps them there).
mergeInto(LibraryManager.library, {
  $bwSound: {
    context: null,
    buffers: [],
    voices: [],
    wake: null,
  },

  bw_sound_open__deps: ['$bwSound'],
  bw_sound_open: function(voices) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      bwSound.context = new Context();
    } catch (e) {
      return 0;
    }
    var context = bwSound.context;
    for (var i = 0; i < voices; ++i) {
      var gain = context.createGain();
      gain.connect(context.destination);
      bwSound.voices.push({gain: gain, source: null, loop: false});
    }
    bwSound.wake = function() {
      if (context.state === 'suspended') {
        var resumed = context.resume();
        if (resumed) resumed.catch(function() {});
      }
    };
    window.addEventListener('keydown', bwSound.wake, true);
    window.addEventListener('pointerdown', bwSound.wake, true);
    return 1;
  },

  // A buffer of CHANNELS x FRAMES levels at RATE frames a second, channel after channel from
  // LEVELS in the wasm memory; 0 where the browser makes none of that kind.
  bw_sound_buffer__deps: ['$bwSound'],
  bw_sound_buffer: function(sound, channels, frames, rate, levels) {
    var buffer;
    try {
      buffer = bwSound.context.createBuffer(channels, frames, rate);
    } catch (e) {
      return 0;
    }
    for (var c = 0; c < channels; ++c) {
      var from = (levels >> 2) + c * frames;
      buffer.getChannelData(c).set(HEAPF32.subarray(from, from + frames));
    }
    bwSound.buffers[sound] = buffer;
    return 1;
  },

  // Starts the voice's sound from its beginning, ending what it played.
  bw_sound_start__deps: ['$bwSound', 'bw_sound_stop'],
  bw_sound_start: function(voice, sound) {
    _bw_sound_stop(voice);
    var buffer = bwSound.buffers[sound];
    if (!buffer) return;
    var v = bwSound.voices[voice];
    var source = bwSound.context.createBufferSource();
    source.buffer = buffer;
    source.loop = v.loop;
    source.connect(v.gain);
    source.onended = function() {
      source.disconnect();
      if (v.source === source) v.source = null;
    };
    v.source = source;
    source.start();
  },

  bw_sound_stop__deps: ['$bwSound'],
  bw_sound_stop: function(voice) {
    var v = bwSound.voices[voice];
    if (!v || !v.source) return;
    var source = v.source;
    v.source = null;
    source.onended = null;
    source.stop();
    source.disconnect();
  },

  // A playing source keeps to the new setting: it plays on to its end when looping stops.
  bw_sound_loop__deps: ['$bwSound'],
  bw_sound_loop: function(voice, loop) {
    var v = bwSound.voices[voice];
    if (!v) return;
    v.loop = !!loop;
    if (v.source) v.source.loop = v.loop;
  },

  bw_sound_gain__deps: ['$bwSound'],
  bw_sound_gain: function(voice, gain) {
    var v = bwSound.voices[voice];
    if (v) v.gain.gain.value = gain;
  },

  bw_sound_close__deps: ['$bwSound', 'bw_sound_stop'],
  bw_sound_close: function() {
    var context = bwSound.context;
    if (!context) return;
    for (var i = 0; i < bwSound.voices.length; ++i) _bw_sound_stop(i);
    window.removeEventListener('keydown', bwSound.wake, true);
    window.removeEventListener('pointerdown', bwSound.wake, true);
    bwSound.context = null;
    bwSound.voices = [];
    bwSound.buffers = [];
    if (context.close) {
      var closed = context.close();
      if (closed) closed.catch(function() {});
    }
  },
});
