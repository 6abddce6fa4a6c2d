// How long the page takes from an edit to its new result, for the example's two designs:
// the median of 40 edits of Qts, each timed in the page from the input event to the new
// picture in place (the form's short wait for more typing included).
//
//   OVANTIC_PAGE=DIR node web/test/benchmark.mjs
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";

const server = await serve(process.env.OVANTIC_PAGE);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-dev-shm-usage"] });
const page = await browser.newPage();
await page.goto(server.url);
await page.evaluate(() => window.ovantic.ready);
await page.waitForSelector("#picture svg");
const times = await page.evaluate(async () => {
  const input = document.querySelector('#driver-fields .field[data-option="--qts"] input');
  const picture = document.getElementById("picture");
  const out = [];
  for (let i = 0; i < 40; ++i) {
    const changed = new Promise((resolve) => {
      const watch = new MutationObserver(() => {
        watch.disconnect();
        resolve();
      });
      watch.observe(picture, { childList: true });
    });
    const start = performance.now();
    input.value = (0.36 + 0.001 * i).toFixed(3);
    input.dispatchEvent(new Event("input"));
    await changed;
    out.push(performance.now() - start);
  }
  return out;
});
times.sort((a, b) => a - b);
console.log(`edit to result, two designs: median ${times[20].toFixed(1)} ms, slowest ${times[39].toFixed(1)} ms`);
await browser.close();
await server.close();
