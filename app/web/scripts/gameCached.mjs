// Waits until the page's service worker is active and holds the game core, so a later visit can
// start without the server.
export function untilGameCached(page, { timeout = 180000, polling = 250 } = {}) {
  return page.waitForFunction(
    async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active) return false;
      for (const k of await caches.keys()) if (await (await caches.open(k)).match('mirelot.wasm')) return true;
      return false;
    },
    null,
    { timeout, polling },
  );
}
