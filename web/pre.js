// Runs inside the game's script before the game starts. The save folder lives in the page's
// IndexedDB storage: it is loaded before main() and copied back after each save, whenever the
// page is hidden (a phone may end a hidden page without warning) and when it is left.
(function () {
  // engine/platform/persistent_storage.hpp names the same folder.
  var saveFolder = '/save';
  var copying = false;
  var again = false;

  function persist() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('saves were not copied to the browser storage: ' + error);
      if (again) {
        again = false;
        persist();
      } else if (Module.onSavesPersisted) {
        Module.onSavesPersisted();
      }
    });
  }
  Module.tbPersistSaves = persist;

  // The running game as JSON (web/scene_probe.hpp), or null before it starts and after it ends.
  // preferenceKeys: the stored values to read, e.g. ['UserMoney'].
  Module.tbProbe = function (preferenceKeys) {
    if (!Module.tbRun) return null;
    var keys = (preferenceKeys || []).join(',');
    var keysText = stringToNewUTF8(keys);
    var text = Module._tb_web_probe(Module.tbRun, keysText);
    Module._free(keysText);
    if (!text) return null;
    var probe = JSON.parse(UTF8ToString(text));
    Module._free(text);
    return probe;
  };

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(saveFolder);
    FS.mount(IDBFS, {}, saveFolder);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.warn('the saves could not be read from the browser storage: ' + error);
      removeRunDependency('saves');
    });
  });

  // The game saves when it goes to the background; the copy to the browser storage follows.
  document.addEventListener('visibilitychange', function () {
    if (!Module.tbRun) return;
    var hidden = document.visibilityState === 'hidden';
    Module._tb_web_background(Module.tbRun, hidden ? 1 : 0);
    if (hidden) persist();
  });
  // A page closed or left while still shown (no visibilitychange first) saves on the way out,
  // and plays on if the browser brings it back from its back-forward cache.
  var leftWhileShown = false;
  window.addEventListener('pagehide', function () {
    if (!Module.tbRun) return;
    if (document.visibilityState !== 'hidden') {
      Module._tb_web_background(Module.tbRun, 1);
      leftWhileShown = true;
    }
    persist();
  });
  window.addEventListener('pageshow', function () {
    if (leftWhileShown && Module.tbRun) Module._tb_web_background(Module.tbRun, 0);
    leftWhileShown = false;
  });
})();
