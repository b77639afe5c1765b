// The browser build's programs for node see node's environment, as a native program sees its
// own (emscripten gives them a few fixed variables otherwise): GoogleTest's shards and filter,
// the settings the tests pass.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
