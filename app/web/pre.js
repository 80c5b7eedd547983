// The page's side of the game: the command line from the address's query, the saved data folder
// in IndexedDB, sound that starts on the first tap, the screen kept awake, a pause when hidden.
//   ?autoplay=perfect|sloppy&song=ID   one run played by the bot; its result line goes to the console
//   ?seed=N&revives=N&stats            as on the command line (stats: with autoplay)
//   ?run=0                             loads the page and the saved data without starting the game
//   ?uiTree                            keeps /ui-tree.json (the --ui-tree file) up to date
//   ?songServerUrl=...&mapType=1 ...   any other name overrides that setting of settings.json
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var query = new URLSearchParams(location.search);
  var own = ['autoplay', 'song', 'seed', 'revives', 'stats', 'run', 'uiTree'];
  var args = [];
  var skill = query.get('autoplay');
  if (skill !== null) {
    args.push('autoplay', '--song', query.get('song') || '', '--skill', skill || 'perfect', '--json', '--window');
    if (query.get('revives') !== null) args.push('--revives', query.get('revives'));
    if (query.get('stats') !== null) args.push('--stats');
  }
  if (query.get('run') === '0') Module.noInitialRun = true;
  if (query.get('seed') !== null) args.push('--seed', query.get('seed'));
  if (query.get('uiTree') !== null) args.push('--ui-tree', '/ui-tree.json');
  args.push('--data-dir', '/data');
  // The window takes the canvas's size in the page (see the page's style).
  var canvas = document.getElementById('canvas');
  var box = canvas.getBoundingClientRect();
  if (box.width >= 16 && box.height >= 16) args.push('--size', Math.round(box.width) + 'x' + Math.round(box.height));
  Module.arguments = args;

  // Names of settings: settings.json's keys are camelCase words; the game reads them from the
  // environment as TEMPOTRAIL_SNAKE_CASE and checks each value itself.
  var settings = {};
  query.forEach(function (value, name) {
    if (own.indexOf(name) < 0 && /^[a-z][A-Za-z0-9]*$/.test(name))
      settings['TEMPOTRAIL_' + name.replace(/([A-Z])/g, '_$1').toUpperCase()] = value;
  });
  // The songs come from the server that served the page.
  if (!settings.TEMPOTRAIL_SONG_SERVER_URL) settings.TEMPOTRAIL_SONG_SERVER_URL = location.origin + '/';
  settings.TEMPOTRAIL_ASSETS_DIR = '/assets';

  Module.preRun = (Module.preRun || []).concat([function () {
    Object.assign(ENV, settings);
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('tempotrail: the saved data could not be read: ' + error);
      removeRunDependency('saved-data');
    });
  }]);

  // One sync at a time; a request during one runs another after it, so the last write is saved.
  var syncing = false, again = false;
  Module.ttPersist = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('tempotrail: saving failed: ' + error);
      syncing = false;
      if (again) { again = false; Module.ttPersist(); }
    });
  };
  Module.ttSaving = function () { return syncing || again; };

  // Browsers start sound only from a user's gesture: the first tap (the one that starts the run).
  var unlocked = false, wakeLock = null;
  function audioContext() { return typeof SDL2 !== 'undefined' && SDL2.audioContext; }
  function keepAwake() {
    if (!navigator.wakeLock || wakeLock || document.hidden) return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { wakeLock = null; });
    }, function () {});
  }
  function onGesture() {
    unlocked = true;
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume();
    keepAwake();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (document.hidden) {
      if (context) context.suspend();
    } else {
      if (context && unlocked) context.resume();
      if (unlocked) keepAwake();
    }
  });
  Module.ttExit = function (code) {
    Module.ttExitCode = code;
    console.log('tempotrail: exit ' + code);
  };
})();
