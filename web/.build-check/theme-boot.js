// Runs before the first paint so a dark page never flashes the light palette.
(function () {
  var root = document.documentElement;
  var dark = false;
  try {
    var stored = window.localStorage.getItem('vantor:theme');
    dark =
      stored === 'dark' ||
      (stored !== 'light' &&
        !!window.matchMedia &&
        window.matchMedia('(prefers-color-scheme: dark)').matches);
  } catch {
    dark = false;
  }
  try {
    root.classList.toggle('dark', dark);
    root.setAttribute('data-rs-theme', 'vantor');
    root.setAttribute('data-rs-color-mode', dark ? 'dark' : 'light');
  } catch {
    /* the page stays light */
  }
})();
