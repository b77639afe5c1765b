// Preloaded into the windowed programs of the checked build: shared libraries stay loaded
// until the process ends. The OpenGL driver that the X libraries load and unload at exit
// keeps a few blocks of its own; once it is unloaded the leak check can no longer see who
// holds them and reports them as leaks of a nameless module. Kept loaded, they are found
// reachable, and the leak check stays on for everything the game itself allocates.
extern "C" int dlclose(void*) {
    return 0;
}
