// The two programs as the page runs them: each run a fresh instance of its WebAssembly
// module, compiled once, in an in-memory file system of its own. What a run gives is exactly
// what the native program gives for the same arguments, files and replies: its standard
// output and error, its exit status and the files it wrote.
//
// Texts (arguments, files, replies) are JavaScript strings handed over as UTF-8; what comes
// back is text too, and, for whoever needs every byte, the same as bytes.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The run's working directory.
const work = "/work";

function bytesOf(text) {
  return typeof text === "string" ? encoder.encode(text) : text;
}

// Makes `name` (which may name folders, "drivers/woofer.toml") under the working directory.
function put(fs, name, text) {
  const parts = name.split("/");
  let dir = work;
  for (const part of parts.slice(0, -1)) {
    dir += "/" + part;
    try {
      fs.mkdir(dir);
    } catch {
      // there already
    }
  }
  fs.writeFile(work + "/" + name, bytesOf(text));
}

// Every regular file under `dir`, by its name from the working directory.
function filesUnder(fs, dir, prefix, out) {
  for (const name of fs.readdir(dir)) {
    if (name === "." || name === "..") continue;
    const path = dir + "/" + name;
    const mode = fs.stat(path).mode;
    if (fs.isDir(mode)) {
      filesUnder(fs, path, prefix + name + "/", out);
    } else if (fs.isFile(mode)) {
      out[prefix + name] = fs.readFile(path);
    }
  }
  return out;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// A module's instance for one run, its runtime started and its main not yet called.
function instance(factory, wasm, program) {
  return factory({
    thisProgram: program,
    // The end of a run throws back to callMain, which yields the status, rather than
    // ending the page's or node's own process.
    quit(status, toThrow) {
      throw toThrow;
    },
    print() {},
    printErr() {},
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((made) => receive(made));
      return {};
    },
  });
}

function result(module, fallbackStatus) {
  const delivered = module.delivered;
  const stdout = delivered ? delivered.stdout : new Uint8Array();
  const stderr = delivered ? delivered.stderr : new Uint8Array();
  return {
    status: delivered ? delivered.status : fallbackStatus,
    stdout: decoder.decode(stdout),
    stderr: decoder.decode(stderr),
    bytes: { stdout, stderr },
  };
}

// The runner of both programs, from their factories and compiled modules.
export function makeRunner({ responseFactory, responseWasm, sessionFactory, sessionWasm }) {
  return {
    // ovantic-response with `argv` (without the program's name) and `files` (name -> text);
    // every file the run wrote, or changed, comes back in `files`.
    async run(argv, files = {}) {
      const module = await instance(responseFactory, responseWasm, "ovantic-response");
      const fs = module.FS;
      fs.mkdir(work);
      fs.chdir(work);
      const given = {};
      for (const [name, text] of Object.entries(files)) {
        put(fs, name, text);
        given[name] = bytesOf(text);
      }
      const status = module.callMain(argv.map(String));
      const out = result(module, status);
      out.files = {};
      out.bytes.files = {};
      for (const [name, bytes] of Object.entries(filesUnder(fs, work, "", {}))) {
        if (given[name] && sameBytes(given[name], bytes)) continue;
        out.files[name] = decoder.decode(bytes);
        out.bytes.files[name] = bytes;
      }
      return out;
    },
    // The conversation ovantic on `replies` as its standard input.
    async session(replies) {
      const module = await instance(sessionFactory, sessionWasm, "ovantic");
      module.FS.writeFile("/replies", bytesOf(replies));
      const status = module.callMain([]);
      return result(module, status);
    },
  };
}
