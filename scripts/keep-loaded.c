/* Preloaded by scripts/sanitize.sh: libraries stay loaded until the process ends, so the leak
   check at exit can still see what a library's own globals point to and can name the library.
   Mesa's software GL driver, which SDL's renderer loads under Xvfb, is otherwise unloaded first
   and its blocks show as leaks of an unknown module that no suppression can name. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
