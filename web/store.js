// The program directory in the browser. The module's file system holds it at /brondel, preloaded with
// the data set; the files the programs write (the settings, the log, the printer file) are kept in
// IndexedDB through emscripten's IDBFS, mounted at /saved: at start-up what was saved is copied over
// the preloaded files, and whenever the machine says files may have been written (before every wait
// and key read, and at the end), each changed writable file is copied there and saved, so that a closed
// tab loses nothing already said.

export const PROGRAM_DIR = '/brondel';
const SAVED = '/saved';

export const SETTINGS_FILE = 'brondel.cfg';
export const LOG_FILE = 'zaznamy/zaznamy.txt';
export const PRINTER_FILE = 'lpt1';
export const WRITABLE = [SETTINGS_FILE, 'plugins/0brondel.pfg', LOG_FILE, PRINTER_FILE];

function folderOf(path) {
  return path.slice(0, path.lastIndexOf('/'));
}

export class Store {
  constructor() {
    this.module = null;
    this.kept = new Map();   // what each writable file was when last saved: its node, size and time
    this.saving = false;
    this.again = false;
    this.available = true;   // false when the browser keeps nothing (no IndexedDB)
    this.onSaved = () => {};
  }

  get fs() {
    return this.module.FS;
  }

  // Before the module runs (its preRun): the saved files are fetched from IndexedDB.
  mount(module) {
    this.module = module;
    const fs = this.fs;
    fs.mkdir(SAVED);
    try {
      fs.mount(fs.filesystems.IDBFS, {}, SAVED);
    } catch (e) {
      this.available = false;
      return;
    }
    module.addRunDependency('saved-files');
    fs.syncfs(true, (error) => {
      if (error) this.available = false;
      module.removeRunDependency('saved-files');
    });
  }

  // Before main, with the data set in place: the saved files over the preloaded ones.
  restore() {
    const fs = this.fs;
    for (const name of WRITABLE) {
      const saved = `${SAVED}/${name}`;
      if (!this.exists(saved)) continue;
      fs.mkdirTree(folderOf(`${PROGRAM_DIR}/${name}`));
      fs.writeFile(`${PROGRAM_DIR}/${name}`, fs.readFile(saved));
    }
    fs.mkdirTree(`${PROGRAM_DIR}/zaznamy`);
    fs.chdir(PROGRAM_DIR);
    for (const name of WRITABLE) this.kept.set(name, this.signature(name));
  }

  exists(path) {
    try {
      this.fs.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  signature(name) {
    try {
      const st = this.fs.stat(`${PROGRAM_DIR}/${name}`);
      return `${st.ino}/${st.size}/${st.mtime.getTime()}`;
    } catch (e) {
      return 'none';
    }
  }

  // Saves every writable file that changed since it was last saved.
  persist() {
    if (!this.module || !this.available) return;
    const fs = this.fs;
    let changed = false;
    for (const name of WRITABLE) {
      const now = this.signature(name);
      if (now === this.kept.get(name)) continue;
      this.kept.set(name, now);
      if (now === 'none') continue;
      fs.mkdirTree(folderOf(`${SAVED}/${name}`));
      fs.writeFile(`${SAVED}/${name}`, fs.readFile(`${PROGRAM_DIR}/${name}`));
      changed = true;
    }
    if (changed) this.save();
  }

  // One save to IndexedDB at a time; changes made meanwhile are saved right after it.
  save() {
    if (this.saving) {
      this.again = true;
      return;
    }
    this.saving = true;
    this.fs.syncfs(false, (error) => {
      this.saving = false;
      if (error) console.warn('saving the program directory failed', error);
      if (this.again) {
        this.again = false;
        this.save();
      } else {
        this.onSaved();
      }
    });
  }

  // Whether every change has reached IndexedDB.
  settled() {
    return !this.saving && !this.again;
  }

  read(name) {
    const path = `${PROGRAM_DIR}/${name}`;
    return this.exists(path) ? this.fs.readFile(path) : null;
  }

  write(name, bytes) {
    this.fs.writeFile(`${PROGRAM_DIR}/${name}`, bytes);
    this.persist();
  }
}

// The program directory's text files as UTF-8: the code page's letters as they are shown; from the
// printer's stream its ESC/P commands are left out and its backspaces applied.
export function textOf(bytes, codePointOf, printerStream) {
  const out = [];
  for (let i = 0; i < bytes.length; ++i) {
    const b = bytes[i];
    if (printerStream && b === 0x1b) {
      i += 1;
      continue;
    }
    if (printerStream && b === 0x08) {
      out.pop();
      continue;
    }
    if (b === 0x0d && bytes[i + 1] === 0x0a) continue;
    out.push(b === 0x0a || b === 0x09 ? String.fromCharCode(b) : String.fromCodePoint(codePointOf(b)));
  }
  return out.join('');
}
