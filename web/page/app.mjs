// The page: a form that is a command line of ovantic-response, the results of running it in
// this page, and the conversation. No figure is worked out here: every one is the program's.
import { makeRunner } from "./runtime.mjs";

// ---- The programs -------------------------------------------------------------------

async function compiled(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`cannot load ${name}: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

const ready = (async () => {
  const [responseWasm, sessionWasm] = await Promise.all([
    compiled("ovantic-response.wasm"),
    compiled("ovantic.wasm"),
  ]);
  return makeRunner({
    responseFactory: globalThis.ovanticResponse,
    responseWasm,
    sessionFactory: globalThis.ovanticSession,
    sessionWasm,
  });
})();

// The contract for tests and for pages that embed this one.
window.ovantic = {
  ready: ready.then(() => undefined),
  run: async (argv, files = {}) => {
    const r = await (await ready).run(argv, files);
    return { status: r.status, stdout: r.stdout, stderr: r.stderr, files: r.files };
  },
  session: async (replies) => {
    const r = await (await ready).session(replies);
    return { status: r.status, stdout: r.stdout, stderr: r.stderr };
  },
};

// ---- The form's fields: each an option of the command line ------------------------------

const units = {
  volume: ["", "L", "ft3", "m3"],
  area: ["", "cm2", "in2", "m2"],
  length: ["", "mm", "cm", "in", "m"],
  inductance: ["", "mH", "uH"],
};
const defaultUnit = { volume: "cu ft", area: "cm2", length: "mm", inductance: "mH" };

const driverFields = [
  { option: "--qts", label: "Qts" },
  { option: "--qes", label: "Qes" },
  { option: "--qms", label: "Qms" },
  { option: "--vas", label: "Vas", unit: "volume" },
  { option: "--fs", label: "Fs (Hz)" },
  { option: "--re", label: "Re (ohm)" },
  { option: "--sd", label: "Sd", unit: "area" },
  { option: "--xmax", label: "Xmax", unit: "length" },
  { option: "--pe", label: "Pe (W)" },
  { option: "--le", label: "Le", unit: "inductance" },
];
const runFields = [
  { option: "--drive", label: "Drive (V)" },
  { option: "--power", label: "or power (W)" },
  { option: "--amp", label: "Amplifier (W)" },
  { option: "--target-spl", label: "Level wanted (dB)" },
  { option: "--band-top", label: "Passband to (Hz)" },
  { option: "--wall", label: "Boards", unit: "length" },
  { option: "--bracing", label: "Bracing (%)" },
  { option: "--ratio", label: "Inside H:W:D" },
  { option: "--height", label: "or height", unit: "length" },
  { option: "--width", label: "width", unit: "length" },
  { option: "--depth", label: "depth (two of three)", unit: "length" },
  { option: "--driver-displacement", label: "Driver's own volume", unit: "volume" },
  { option: "--vent-wall", label: "Vent wall", unit: "length" },
  { option: "--from", label: "From (Hz)" },
  { option: "--to", label: "To (Hz)" },
  { option: "--points-per-octave", label: "Rows per octave" },
  { option: "--units", label: "Units", choices: ["", "conversation", "metric"] },
  { option: "--sample-rate", label: "Biquads' sample rate (Hz)" },
  { option: "--panels", label: "Picture's panels (a list)" },
];
const groupFields = {
  closed: [
    { option: "--qtc", label: "Qtc (or lr2, bessel, butterworth, chebyshev; a list)" },
    { option: "--vb", label: "or Vb (a list)", unit: "volume" },
    { option: "--filled", label: "Filled", flag: true },
    { option: "--eq", label: "EQ stages (space between)", list: true },
  ],
  vented: [
    { option: "--alignment", label: "Alignment (b4, qb3, sbb4, c4, lr4, bl4, cd4, all)" },
    { option: "--vb", label: "or Vb (a list)", unit: "volume" },
    { option: "--f3", label: "or F3 (Hz, a list)" },
    { option: "--fb", label: "Fb (Hz)" },
    { option: "--vent-diameter", label: "Vent diameter", unit: "length" },
    { option: "--vents", label: "Vents" },
    { option: "--ql", label: "Ql" },
    { option: "--port-speed-limit", label: "Vent speed limit (m/s)" },
    { option: "--eq", label: "EQ stages (space between)", list: true },
  ],
};
const flagOptions = new Set(["--filled"]);

// The state: what the form holds, and from it the command line.
let state = exampleState();
let driverFile = null; // { name, text }

function exampleState() {
  return {
    driver: { "--qts": "0.38", "--qes": "0.42", "--vas": "42L", "--fs": "32", "--re": "5.6",
      "--sd": "220", "--xmax": "6mm", "--pe": "80", "--le": "0.9" },
    run: { "--wall": "18mm" },
    groups: [
      { kind: "closed", values: { "--qtc": "butterworth" } },
      { kind: "vented", values: { "--alignment": "qb3", "--vent-diameter": "2in" } },
    ],
  };
}

// The command line's words, without the program's name.
function argvOf(s, extra = []) {
  const argv = [];
  if (driverFile) argv.push("--driver", driverFile.name);
  for (const f of [...driverFields, ...runFields]) {
    const v = (s.driver[f.option] ?? s.run[f.option] ?? "").trim();
    if (v !== "") argv.push(f.option, v);
  }
  argv.push(...extra);
  for (const g of s.groups) {
    argv.push(g.kind);
    for (const f of groupFields[g.kind]) {
      const v = g.values[f.option];
      if (f.flag) {
        if (v) argv.push(f.option);
      } else if (f.list) {
        for (const item of (v ?? "").split(/\s+/).filter((x) => x !== "")) argv.push(f.option, item);
      } else if ((v ?? "").trim() !== "") {
        argv.push(f.option, v.trim());
      }
    }
  }
  return argv;
}

// A word as a POSIX shell reads it back.
function shellWord(word) {
  return /^[A-Za-z0-9_@%+=:,./-]+$/.test(word) ? word : "'" + word.replaceAll("'", "'\\''") + "'";
}

// The words of a command line as a POSIX shell splits them: quotes and backslashes.
function shellWords(line) {
  const words = [];
  let word = null;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (c === "'") {
      const end = line.indexOf("'", i + 1);
      if (end < 0) throw new Error("a quote is not closed");
      word = (word ?? "") + line.slice(i + 1, end);
      i = end;
    } else if (c === '"') {
      let text = "";
      for (++i; i < line.length && line[i] !== '"'; ++i) {
        if (line[i] === "\\" && i + 1 < line.length && '"\\$`'.includes(line[i + 1])) ++i;
        text += line[i];
      }
      if (i >= line.length) throw new Error("a quote is not closed");
      word = (word ?? "") + text;
    } else if (c === "\\") {
      if (i + 1 < line.length && line[i + 1] !== "\n") word = (word ?? "") + line[++i];
      else ++i;
    } else if (/\s/.test(c)) {
      if (word !== null) words.push(word);
      word = null;
    } else {
      word = (word ?? "") + c;
    }
  }
  if (word !== null) words.push(word);
  return words;
}

// The state that a command line stands for; throws an Error that says what the form cannot
// show.
function stateOf(words) {
  if (words[0] === "ovantic-response" || words[0]?.endsWith("/ovantic-response")) words = words.slice(1);
  const s = { driver: {}, run: {}, groups: [] };
  const whole = new Map([...driverFields, ...runFields].map((f) => [f.option, f]));
  let group = null;
  let file = null;
  for (let i = 0; i < words.length; ++i) {
    let w = words[i];
    let value;
    const eq = w.indexOf("=");
    if (w.startsWith("--") && eq > 0) {
      value = w.slice(eq + 1);
      w = w.slice(0, eq);
    }
    const take = () => {
      if (value !== undefined) return value;
      if (i + 1 >= words.length) throw new Error(`${w} needs a value`);
      return words[++i];
    };
    if (w === "closed" || w === "vented") {
      group = { kind: w, values: {} };
      s.groups.push(group);
    } else if (w === "--driver") {
      file = take();
    } else if (group && groupFields[group.kind].some((f) => f.option === w)) {
      const f = groupFields[group.kind].find((x) => x.option === w);
      if (flagOptions.has(w)) group.values[w] = true;
      else if (f.list) group.values[w] = ((group.values[w] ?? "") + " " + take()).trim();
      else group.values[w] = take();
    } else if (whole.has(w)) {
      (driverFields.some((f) => f.option === w) ? s.driver : s.run)[w] = take();
    } else {
      throw new Error(`the form has no place for ${w}: run it on the command line`);
    }
  }
  return { state: s, file };
}

// ---- The form ------------------------------------------------------------------------------

let uid = 0;

// A field: a label, a text input (with a unit list where the option takes units) or a list
// of choices or a check box; `get` and `set` reach the state.
function fieldElement(f, get, set) {
  const id = `f${++uid}`;
  const box = document.createElement("div");
  box.className = f.flag ? "field check" : "field";
  box.dataset.option = f.option;
  const label = document.createElement("label");
  label.htmlFor = id;
  label.textContent = f.label;
  if (f.flag) {
    box.append(checkBox(id, get, set), label);
  } else if (f.choices) {
    box.append(label, choiceList(id, f.choices, get, set));
  } else {
    box.append(label, ...textInput(id, f, get, set));
  }
  return box;
}

function checkBox(id, get, set) {
  const input = document.createElement("input");
  input.type = "checkbox";
  input.id = id;
  input.checked = Boolean(get());
  input.addEventListener("change", () => set(input.checked));
  return input;
}

function choiceList(id, choices, get, set) {
  const select = document.createElement("select");
  select.id = id;
  for (const c of choices) select.add(new Option(c === "" ? "(default)" : c, c));
  select.value = get() ?? "";
  select.addEventListener("change", () => set(select.value));
  return select;
}

// The input and its unit list, and the place for its message.
function textInput(id, f, get, set) {
  const pair = document.createElement("div");
  pair.className = "pair";
  const input = document.createElement("input");
  input.type = "text";
  input.id = id;
  input.inputMode = f.list ? "text" : "decimal";
  input.spellcheck = false;
  input.autocomplete = "off";
  const error = document.createElement("span");
  error.className = "error";
  error.id = id + "-error";
  error.setAttribute("aria-live", "polite");
  input.setAttribute("aria-describedby", error.id);
  pair.append(input);
  let select = null;
  if (f.unit) {
    select = document.createElement("select");
    select.setAttribute("aria-label", f.label + " unit");
    for (const u of units[f.unit]) select.add(new Option(u === "" ? defaultUnit[f.unit] : u, u));
    pair.append(select);
  }
  // The state's value split into its number and one of the listed units.
  const text = get() ?? "";
  const m = f.unit ? /^(.*?)\s*([A-Za-z][A-Za-z0-9]*)$/.exec(text) : null;
  if (m && units[f.unit].includes(m[2])) {
    input.value = m[1];
    select.value = m[2];
  } else {
    input.value = text;
  }
  const changed = () =>
    set(input.value.trim() === "" || !select ? input.value : input.value.trim() + select.value);
  input.addEventListener("input", changed);
  select?.addEventListener("change", changed);
  return [pair, error];
}

function render() {
  uid = 0;
  const driverBox = document.getElementById("driver-fields");
  driverBox.replaceChildren(
    ...driverFields.map((f) => fieldElement(f, () => state.driver[f.option], (v) => update(() => (state.driver[f.option] = v)))),
  );
  document.getElementById("run-fields").replaceChildren(
    ...runFields.map((f) => fieldElement(f, () => state.run[f.option], (v) => update(() => (state.run[f.option] = v)))),
  );
  const groups = document.getElementById("groups");
  groups.replaceChildren(
    ...state.groups.map((g, index) => {
      const box = document.createElement("div");
      box.className = "group";
      box.dataset.group = String(index);
      const title = document.createElement("h3");
      title.textContent = `${index + 1}. ${g.kind === "closed" ? "Closed boxes" : "Vented boxes"}`;
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", `Remove group ${index + 1}`);
      remove.addEventListener("click", () => {
        state.groups.splice(index, 1);
        render();
        schedule();
      });
      title.append(remove);
      const fields = document.createElement("div");
      fields.className = "fields";
      fields.append(...groupFields[g.kind].map((f) => fieldElement(f, () => g.values[f.option], (v) => update(() => (g.values[f.option] = v)))));
      box.append(title, fields);
      return box;
    }),
  );
  document.getElementById("driver-file-name").textContent = driverFile ? `using ${driverFile.name}; the fields override it` : "";
  document.getElementById("driver-file-clear").hidden = !driverFile;
}

function update(change) {
  change();
  schedule();
}

// ---- Running it --------------------------------------------------------------------------

let timer = null;
function schedule() {
  clearTimeout(timer);
  timer = setTimeout(refresh, 30);
}

function files() {
  return driverFile ? { [driverFile.name]: driverFile.text } : {};
}

const picture = "response.svg";
let last = null; // the last good result
let generation = 0;

// Where a message names an option, next to its field (the first of a group's that has it).
function showError(message) {
  document.querySelectorAll(".field .error").forEach((e) => (e.textContent = ""));
  document.querySelectorAll("[aria-invalid]").forEach((e) => e.removeAttribute("aria-invalid"));
  const text = message.replace(/^ovantic-response: /, "").replace(/\nTry 'ovantic-response --help'.*\n?$/s, "");
  document.getElementById("message").textContent = text;
  const m = /^(--[a-z0-9-]+)/.exec(text);
  if (!m) return;
  const field = document.querySelector(`.field[data-option="${m[1]}"]`);
  if (!field) return;
  const error = field.querySelector(".error");
  if (error) error.textContent = text;
  field.querySelector("input")?.setAttribute("aria-invalid", "true");
}

async function refresh() {
  const mine = ++generation;
  const argv = argvOf(state, ["--svg", picture]);
  const shown = argvOf(state);
  document.getElementById("command-line").textContent = ["ovantic-response", ...shown].map(shellWord).join(" ");
  saveToUrl(shown);
  let r;
  try {
    r = await (await ready).run(argv, files());
  } catch (e) {
    // The module itself failed (it never should): said where results go, the last stays.
    r = { status: -1, stderr: `the program failed in the page: ${e.message}`, stdout: "", files: {} };
  }
  if (mine !== generation) return;
  document.getElementById("results").classList.toggle("stale", r.status !== 0);
  if (r.status !== 0) {
    showError(r.stderr);
    return;
  }
  showError("");
  last = { argv: shown, r };
  document.getElementById("picture").innerHTML = r.files[picture] ?? "";
  showFigures(r.stdout, r.stderr);
  showTable(r.stdout);
}

function showFigures(stdout, stderr) {
  const body = document.querySelector("#figures tbody");
  const rows = [];
  for (const line of stdout.split("\n")) {
    if (!line.startsWith("# ")) continue;
    const text = line.slice(2);
    if (text.startsWith("columns:") || text.startsWith("  N = ")) continue;
    const m = /^(warning: )?(design \d+|driver|note)[: ]\s*(.*)$/.exec(text);
    const tr = document.createElement("tr");
    if (text.startsWith("warning:")) tr.className = "warning";
    const of = document.createElement("td");
    const what = document.createElement("td");
    of.textContent = m ? m[2] : "";
    what.textContent = m ? (m[1] ? "warning: " : "") + m[3] : text;
    tr.append(of, what);
    rows.push(tr);
  }
  for (const line of stderr.split("\n").filter((l) => l !== "")) {
    const tr = document.createElement("tr");
    tr.className = "warning";
    const of = document.createElement("td");
    const what = document.createElement("td");
    what.textContent = line.replace(/^ovantic-response: /, "");
    tr.append(of, what);
    rows.push(tr);
  }
  body.replaceChildren(...rows);
}

const shownRows = 400;
function showTable(stdout) {
  const lines = stdout.split("\n").filter((l) => l !== "" && !l.startsWith("#"));
  const table = document.getElementById("table");
  const rows = lines.slice(0, shownRows + 1).map((line, i) => {
    const tr = document.createElement("tr");
    for (const cell of line.split(",")) {
      const td = document.createElement(i === 0 ? "th" : "td");
      if (i === 0) td.scope = "col";
      td.textContent = cell;
      tr.append(td);
    }
    return tr;
  });
  table.replaceChildren(...rows);
  document.getElementById("table-note").textContent =
    lines.length > shownRows + 1 ? `the first ${shownRows} of ${lines.length - 1} rows; the CSV download has them all` : "";
}

// ---- Downloads -----------------------------------------------------------------------------

function download(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

async function downloadFormat(format, name, type) {
  const r = await (await ready).run(argvOf(state, ["--format", format]), files());
  if (r.status !== 0) return showError(r.stderr);
  download(name, r.stdout, type);
}

function driverToml() {
  const lines = ["# A driver file made by the page of ovantic-response."];
  const keys = { "--qts": "qts", "--qes": "qes", "--qms": "qms", "--vas": "vas", "--fs": "fs", "--re": "re",
    "--sd": "sd", "--xmax": "xmax", "--pe": "pe", "--le": "le" };
  for (const f of driverFields) {
    const v = (state.driver[f.option] ?? "").trim();
    if (v === "") continue;
    lines.push(/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(v) ? `${keys[f.option]} = ${v}` : `${keys[f.option]} = ${JSON.stringify(v)}`);
  }
  return lines.join("\n") + "\n";
}

// ---- The URL ------------------------------------------------------------------------------

function saveToUrl(argv) {
  const data = { args: argv };
  if (driverFile) data.file = driverFile;
  const hash = "#" + encodeURIComponent(JSON.stringify(data));
  if (location.hash !== hash) history.replaceState(null, "", hash);
}

function loadFromUrl() {
  if (location.hash.length < 2) return false;
  try {
    const data = JSON.parse(decodeURIComponent(location.hash.slice(1)));
    driverFile =
      data.file && typeof data.file.name === "string"
        ? { name: safeName(data.file.name), text: String(data.file.text) }
        : null;
    const { state: s } = stateOf(data.args.map(String));
    state = s;
    return true;
  } catch {
    return false;
  }
}

// ---- The search ---------------------------------------------------------------------------

async function search() {
  const message = document.getElementById("search-message");
  message.textContent = "searching…";
  const argv = argvOf({ ...state, groups: [] });
  const r = await (await ready).run([...argv, "optimise", "--svg", "front.svg"], files());
  if (r.status !== 0) {
    message.textContent = r.stderr.replace(/^ovantic-response: /, "");
    return;
  }
  message.textContent = "";
  document.getElementById("search-picture").innerHTML = r.files["front.svg"] ?? "";
  const picks = [];
  const lines = r.stdout.split("\n");
  for (let i = 0; i < lines.length; ++i) {
    if (!lines[i].startsWith("# pick ")) continue;
    const li = document.createElement("li");
    const text = document.createElement("p");
    text.textContent = lines[i].slice(2);
    li.append(text);
    const command = lines.slice(i + 1).find((l) => l.startsWith("#   ovantic-response "));
    if (command) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = "Show this design";
      button.addEventListener("click", () => fillFrom(command.slice(4)));
      li.append(button);
    }
    picks.push(li);
  }
  document.getElementById("picks").replaceChildren(...picks);
}

// ---- The conversation -----------------------------------------------------------------------

let replies = [];
async function converse() {
  const r = await (await ready).session(replies.map((x) => x + "\n").join(""));
  const out = document.getElementById("conversation-output");
  out.textContent = (r.stdout + r.stderr).replace(/[\x00-\x08\x0b-\x1f]/g, "");
  out.scrollTop = out.scrollHeight;
  document.getElementById("conversation-replies").textContent =
    replies.length > 0 ? "replies so far: " + replies.map((x) => JSON.stringify(x)).join(", ") : "";
}

// ---- Wiring ------------------------------------------------------------------------------

function fillFrom(line) {
  const message = document.getElementById("paste-message");
  try {
    const { state: s, file } = stateOf(shellWords(line));
    if (file && (!driverFile || driverFile.name !== file)) {
      throw new Error(`open the driver file ${file} above first`);
    }
    if (!file) driverFile = null;
    state = s;
    message.textContent = "";
    render();
    schedule();
  } catch (e) {
    message.textContent = e.message;
  }
}

// A file's name as the run's working directory holds it: one name, no folder, nothing hidden.
function safeName(name) {
  const plain = name.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^\.+/, "");
  return plain === "" ? "driver.toml" : plain;
}

async function readDriverFile(file) {
  driverFile = { name: safeName(file.name), text: await file.text() };
  render();
  schedule();
}

document.getElementById("driver-file").addEventListener("change", (e) => {
  if (e.target.files[0]) readDriverFile(e.target.files[0]);
});
document.getElementById("driver").addEventListener("dragover", (e) => e.preventDefault());
document.getElementById("driver").addEventListener("drop", (e) => {
  e.preventDefault();
  if (e.dataTransfer.files[0]) readDriverFile(e.dataTransfer.files[0]);
});
document.getElementById("driver-file-clear").addEventListener("click", () => {
  driverFile = null;
  document.getElementById("driver-file").value = "";
  render();
  schedule();
});
document.getElementById("driver-download").addEventListener("click", () => download("driver.toml", driverToml(), "application/toml"));
document.getElementById("add-closed").addEventListener("click", () => {
  state.groups.push({ kind: "closed", values: { "--qtc": "butterworth" } });
  render();
  schedule();
});
document.getElementById("add-vented").addEventListener("click", () => {
  state.groups.push({ kind: "vented", values: {} });
  render();
  schedule();
});
document.getElementById("copy-command").addEventListener("click", () => navigator.clipboard?.writeText(document.getElementById("command-line").textContent).catch(() => {}));
document.getElementById("apply-command").addEventListener("click", () => fillFrom(document.getElementById("paste-command").value));
document.getElementById("paste-command").addEventListener("keydown", (e) => {
  if (e.key === "Enter") fillFrom(e.target.value);
});
document.getElementById("download-csv").addEventListener("click", () => downloadFormat("csv", "response.csv", "text/csv"));
document.getElementById("download-json").addEventListener("click", () => downloadFormat("json", "response.json", "application/json"));
document.getElementById("download-svg").addEventListener("click", () => {
  if (last) download("response.svg", last.r.files[picture] ?? "", "image/svg+xml");
});
document.getElementById("run-search").addEventListener("click", search);
document.getElementById("conversation-reply").addEventListener("keydown", (e) => {
  if (e.key !== "Enter") return;
  replies.push(e.target.value);
  e.target.value = "";
  converse();
});
document.getElementById("conversation-reset").addEventListener("click", () => {
  replies = [];
  converse();
});

loadFromUrl();
render();
refresh();
converse();
