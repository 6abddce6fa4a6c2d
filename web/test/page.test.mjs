// The page in a real browser (Debian's chromium, headless, driven by playwright-core), served
// from 127.0.0.1: what it shows and gives against what the native programs give.
//
//   OVANTIC_PAGE=DIR OVANTIC_NATIVE=DIR node --test web/test/
//
// DIR of the page as scripts/web-build writes it, and of the native build (ovantic and
// ovantic-response).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";
import { isUtf8, parseRun, parseSession } from "./cases.mjs";

const root = new URL("../..", import.meta.url).pathname;
const pageDir = process.env.OVANTIC_PAGE;
const nativeDir = process.env.OVANTIC_NATIVE;
if (!pageDir || !nativeDir) throw new Error("set OVANTIC_PAGE and OVANTIC_NATIVE");
const woofer = readFileSync(join(root, "examples/woofer-8.toml"), "utf8");
const version = spawnSync(join(nativeDir, "ovantic-response"), ["--version"]).stdout.toString().trim().split(" ")[1];

let server, browser;
const problems = []; // console errors and requests that left the origin, of every page

before(async () => {
  server = await serve(pageDir);
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-dev-shm-usage"] });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(url = server.url) {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("request", (r) => {
    const u = r.url();
    if (!u.startsWith(server.url) && !u.startsWith("blob:") && !u.startsWith("data:")) {
      problems.push(`request out of the origin: ${u}`);
    }
  });
  await page.goto(url);
  await page.evaluate(() => window.ovantic.ready);
  await page.waitForSelector("#picture svg");
  return page;
}

// The native companion's run of `args` with `files` in a directory of its own.
function native(args, files = {}, program = "ovantic-response", input = undefined) {
  const dir = mkdtempSync(join(tmpdir(), "ovantic-page-"));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
    const r = spawnSync(join(nativeDir, program), args, { cwd: dir, input, maxBuffer: 1 << 28 });
    const written = {};
    for (const name of readdirSync(dir)) {
      const text = readFileSync(join(dir, name), "utf8");
      if (files[name] !== text) written[name] = text;
    }
    return { status: r.status, stdout: r.stdout.toString(), stderr: r.stderr.toString(), files: written };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The words of the page's command line (its words need no shell quoting here).
async function shownWords(page) {
  const line = await page.textContent("#command-line");
  return line.split(" ").slice(1);
}

// Waits until the page shows the result of its current command line.
async function settled(page) {
  await page.waitForTimeout(150);
  await page.waitForFunction(() => !document.getElementById("results").classList.contains("stale") || document.getElementById("message").textContent !== "");
}

test("the page loads with its example picture, and is small", async () => {
  const page = await openPage();
  assert.match(await page.innerHTML("#picture"), /^<\?xml|<svg/);
  assert.ok((await page.$$("#figures tbody tr")).length > 10);
  const size = readdirSync(pageDir).reduce((sum, n) => sum + statSync(join(pageDir, n)).size, 0);
  assert.ok(size < 1.5 * 1024 * 1024, `the page is ${size} bytes`);
  await page.close();
});

test("a form filled in and a driver file opened give the native program's figures", async () => {
  const page = await openPage();
  for (const option of ["--qts", "--qes", "--vas", "--fs", "--re", "--sd", "--xmax", "--pe", "--le"]) {
    await page.fill(`#driver-fields .field[data-option="${option}"] input`, "");
  }
  await page.setInputFiles("#driver-file", { name: "woofer-8.toml", mimeType: "text/plain", buffer: Buffer.from(woofer) });
  await page.fill('#groups .group[data-group="0"] .field[data-option="--qtc"] input', "0.8,1");
  await page.fill('#run-fields .field[data-option="--bracing"] input', "5");
  await settled(page);
  const words = await shownWords(page);
  assert.deepEqual(words.slice(0, 2), ["--driver", "woofer-8.toml"]);
  assert.ok(words.includes("0.8,1"));
  const n = native(words, { "woofer-8.toml": woofer });
  assert.equal(n.status, 0);
  const lines = n.stdout.split("\n").filter((l) => l.startsWith("# ") && !l.startsWith("# columns:") && !l.startsWith("#   N = "));
  const shown = await page.$$eval("#figures tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.equal(shown.length, lines.length);
  lines.forEach((line, i) => assert.ok(line.endsWith(shown[i][1]), `${line}\n${shown[i][1]}`));
  // The table's first rows, as the native table has them.
  const table = n.stdout.split("\n").filter((l) => l !== "" && !l.startsWith("#"));
  const cells = await page.$$eval("#table tr", (rows) => rows.slice(0, 5).map((r) => [...r.cells].map((c) => c.textContent).join(",")));
  assert.deepEqual(cells, table.slice(0, 5));
  await page.close();
});

test("the command line shown, run natively, gives the page's bytes, and the downloads are them", async () => {
  const page = await openPage();
  await page.fill('#groups .group[data-group="1"] .field[data-option="--eq"] input', "hp:0.8fb,order=4");
  await settled(page);
  const words = await shownWords(page);
  const inPage = await page.evaluate((argv) => window.ovantic.run([...argv, "--svg", "r.svg"]), words);
  const n = native([...words, "--svg", "r.svg"]);
  assert.deepEqual(inPage, n);
  // A file that cannot be written, in the page's file system as on the disk.
  for (const path of ["no-such-folder/r.svg", "."]) {
    const refused = await page.evaluate((argv) => window.ovantic.run(argv), [...words, "--svg", path]);
    assert.deepEqual(refused, native([...words, "--svg", path]), path);
    assert.equal(refused.status, 1);
  }
  for (const [button, format] of [["#download-csv", "csv"], ["#download-json", "json"]]) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
    const text = readFileSync(await download.path(), "utf8");
    assert.equal(text, native([...words, "--format", format]).stdout, format);
  }
  const [svg] = await Promise.all([page.waitForEvent("download"), page.click("#download-svg")]);
  assert.equal(readFileSync(await svg.path(), "utf8"), native([...words, "--svg", "response.svg"]).files["response.svg"]);
  await page.close();
});

test("the driver as entered downloads as a driver file that gives the same designs", async () => {
  const page = await openPage();
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#driver-download")]);
  const toml = readFileSync(await download.path(), "utf8");
  const words = await shownWords(page);
  const groups = words.slice(words.indexOf("closed"));
  const fromFile = native(["--driver", "d.toml", "--wall", "18mm", ...groups], { "d.toml": toml });
  assert.equal(fromFile.status, 0, fromFile.stderr);
  assert.equal(fromFile.stdout, native(words).stdout);
  await page.close();
});

test("the URL restores a design, and a pasted command line fills the form", async () => {
  const page = await openPage();
  await page.fill("#paste-command", "ovantic-response --qts 0.35 --vas 3 --fs 25 --re 6 closed --vb 1ft3 vented --f3 30");
  await page.click("#apply-command");
  await settled(page);
  const words = await shownWords(page);
  assert.deepEqual(words, ["--qts", "0.35", "--vas", "3", "--fs", "25", "--re", "6", "closed", "--vb", "1ft3", "vented", "--f3", "30"]);
  const again = await openPage(page.url());
  assert.deepEqual(await shownWords(again), words);
  assert.equal(await again.innerHTML("#picture"), await page.innerHTML("#picture"));
  await page.close();
  await again.close();
});

test("bad input gets the program's message next to its field, and the last result stays", async () => {
  const page = await openPage();
  const before = await page.innerHTML("#picture");
  await page.fill('#driver-fields .field[data-option="--qts"] input', "abc");
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  assert.equal(await page.textContent('#driver-fields .field[data-option="--qts"] .error'), "--qts: 'abc' is not a number");
  assert.equal(await page.getAttribute('#driver-fields .field[data-option="--qts"] input', "aria-invalid"), "true");
  assert.equal(await page.innerHTML("#picture"), before);
  await page.fill('#driver-fields .field[data-option="--qts"] input', "0.38");
  await page.waitForFunction(() => document.getElementById("message").textContent === "");
  await page.close();
});

test("the conversation answers each reply as the native one does", async () => {
  const page = await openPage();
  for (const reply of ["c", "Woofer", "0.4", "2", "30", "2", "1"]) {
    await page.fill("#conversation-reply", reply);
    await page.press("#conversation-reply", "Enter");
  }
  await page.waitForFunction(() => document.getElementById("conversation-output").textContent.includes("Qtc"));
  const n = native([], {}, "ovantic", "c\nWoofer\n0.4\n2\n30\n2\n1\n");
  const shown = await page.textContent("#conversation-output");
  assert.equal(shown, (n.stdout + n.stderr).replace(/[\x00-\x08\x0b-\x1f]/g, ""));
  await page.close();
});

test("the search shows its front and each pick is a click from its design", async () => {
  const page = await openPage();
  await page.click("#run-search");
  await page.waitForSelector("#picks li button");
  assert.match(await page.innerHTML("#search-picture"), /<svg/);
  await page.click("#picks li button");
  await settled(page);
  const words = await shownWords(page);
  assert.ok(words.includes("--wall"));
  assert.ok(words.includes("closed") || words.includes("vented"));
  await page.close();
});

test("the corpus of both programs runs in the page exactly as natively", async () => {
  const page = await openPage();
  const decoder = new TextDecoder();
  let runs = 0;
  for (const name of readdirSync(join(root, "tests/companion")).filter((n) => n.endsWith(".case")).sort()) {
    const c = parseRun(readFileSync(join(root, "tests/companion", name), "utf8"), version);
    if (!c.args.every(isUtf8) || !Object.values(c.files).every(isUtf8)) continue;
    const files = Object.fromEntries(Object.entries(c.files).map(([n, b]) => [n, decoder.decode(b)]));
    const r = await page.evaluate(([argv, f]) => window.ovantic.run(argv, f), [c.args.map((a) => decoder.decode(a)), files]);
    assert.equal(r.status, c.status, name);
    assert.equal(r.stdout, decoder.decode(c.stdout), name);
    assert.equal(r.stderr, decoder.decode(c.stderr), name);
    assert.deepEqual(r.files, Object.fromEntries(Object.entries(c.written).map(([n, b]) => [n, decoder.decode(b)])), name);
    ++runs;
  }
  for (const name of readdirSync(join(root, "tests/e2e")).filter((n) => n.endsWith(".case")).sort()) {
    const c = parseSession(readFileSync(join(root, "tests/e2e", name), "utf8"));
    if (!isUtf8(c.input) || !isUtf8(c.stdout) || !isUtf8(c.stderr)) continue;
    const r = await page.evaluate((replies) => window.ovantic.session(replies), decoder.decode(c.input));
    assert.deepEqual(r, { status: c.status, stdout: decoder.decode(c.stdout), stderr: decoder.decode(c.stderr) }, name);
    ++runs;
  }
  assert.ok(runs > 100, `${runs} cases`);
  await page.close();
});

test("no page made an error on the console or a request outside its origin", () => {
  assert.deepEqual(problems, []);
});
