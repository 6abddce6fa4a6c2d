// The exact cases of both programs, as the native tests read them: the companion's
// (tests/companion/*.case) and the conversation's (tests/e2e/*.case). Each line of a section
// is unescaped (\n, \r, \t, \\, \xHH) and the lines are joined without anything between
// them; bytes are kept as bytes (Uint8Array).

const menu =
  "\x1a\tOVANTIC\n\n\t\tV]ented Box Design\n\t\tC]losed Box Design\n\t\tE]nd Program" +
  "\n\n\tEnter Choice [V,C,E]:  ";

// The bytes one line of a case stands for.
export function unescape(line) {
  const bytes = [];
  const utf8 = new TextEncoder();
  let plain = "";
  const flush = () => {
    for (const b of utf8.encode(plain)) bytes.push(b);
    plain = "";
  };
  for (let i = 0; i < line.length; ++i) {
    if (line[i] !== "\\") {
      plain += line[i];
      continue;
    }
    const c = line[++i];
    if (c === "x") {
      flush();
      bytes.push(parseInt(line.slice(i + 1, i + 3), 16));
      i += 2;
      continue;
    }
    const known = { n: "\n", r: "\r", t: "\t", "\\": "\\" }[c];
    if (known === undefined) throw new Error("unknown escape: " + line);
    plain += known;
  }
  flush();
  return bytes;
}

function joined(parts) {
  return Uint8Array.from(parts.flat());
}

// A conversation's case: its input, output, error output and status.
export function parseSession(text) {
  const sections = { input: [], stdout: [], stderr: [] };
  let section = null;
  let status = -1;
  for (const line of text.split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    if (line === "input:" || line === "stdout:" || line === "stderr:") {
      section = sections[line.slice(0, -1)];
    } else if (line.startsWith("status: ")) {
      status = Number(line.slice(8));
      section = null;
    } else if (line === "@menu") {
      section.push([...new TextEncoder().encode(menu)]);
    } else {
      section.push(unescape(line));
    }
  }
  return {
    input: joined(sections.input),
    stdout: joined(sections.stdout),
    stderr: joined(sections.stderr),
    status,
  };
}

// A companion's case: its arguments, the files given, and what it must give and leave.
export function parseRun(text, version) {
  const c = { args: [], files: {}, written: {}, status: -1 };
  let section = null;
  let started = false;
  const at = (name) => {
    const parts = [];
    return { name, parts };
  };
  const open = [];
  for (const raw of text.split("\n")) {
    const line = raw;
    if (line === "") continue;
    if (!started && line.startsWith("#")) continue;
    let m;
    if (line === "args:") {
      section = "args";
    } else if ((m = /^file (.+):$/.exec(line))) {
      section = at(m[1]);
      c.files[m[1]] = section;
    } else if ((m = /^written (.+):$/.exec(line))) {
      section = at(m[1]);
      c.written[m[1]] = section;
    } else if (line === "stdout:" || line === "stderr:") {
      section = at(line.slice(0, -1));
      c[line.slice(0, -1)] = section;
    } else if (line.startsWith("status: ")) {
      c.status = Number(line.slice(8));
      section = null;
    } else if (section === "args") {
      for (const word of line.split(" ").filter((w) => w !== "")) {
        c.args.push(Uint8Array.from(unescape(word)));
      }
    } else if (section) {
      section.parts.push(unescape(line.replaceAll("@version@", version)));
    } else {
      throw new Error("text outside a section: " + line);
    }
    started = started || line === "args:";
    open.push(section);
  }
  const bytes = (s) => (s ? joined(s.parts) : new Uint8Array());
  c.stdout = bytes(c.stdout);
  c.stderr = bytes(c.stderr);
  for (const group of [c.files, c.written]) {
    for (const name of Object.keys(group)) group[name] = bytes(group[name]);
  }
  return c;
}

// Whether `bytes` is UTF-8, so that a JavaScript string carries it whole.
export function isUtf8(bytes) {
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    return true;
  } catch {
    return false;
  }
}
