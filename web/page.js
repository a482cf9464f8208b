// The page of the browser edition: it starts the program the address names in the module (brondel.js),
// draws its screen, feeds it the keys, speaks what Dufo says to screen readers, keeps the written files
// (store.js) and offers, beside the screen, what the launchers offer: a visit in either role, the
// settings editor, the credits, a new start, and the log and the printer output as text.
import { TEXT_GLYPHS, PC_GLYPHS } from './font.js';
import { keyOfEvent, keysOfText } from './keys.js';
import { Screen, glyphTable, WIDTH, HEIGHT } from './screen.js';
import { Store, SETTINGS_FILE, LOG_FILE, PRINTER_FILE, textOf } from './store.js';

const $ = (id) => document.getElementById(id);

// What the address starts: a visit as BRONDEL.BAT starts it (the settings decide the role, or ?role=
// with its digit), ?program=setup as SETUP.BAT does, or another program by its name, as typed at a
// DOS prompt (brondel itself then refuses to run without its launcher).
export function programWords(search) {
  const params = new URLSearchParams(search);
  const program = params.get('program');
  if (program === 'setup') return ['SETUP.BAT'];
  if (program) return [program];
  const role = params.get('role');
  return role === '1' || role === '2' ? ['BRONDEL.BAT', role] : ['BRONDEL.BAT'];
}

// --- the test hook: what a browser test reads (the screen's cells, the spoken lines, the end) and
// the moments a benchmark measures.
const hook = {
  get cells() {
    return screen ? Array.from(screen.cells) : [];
  },
  cursor: null,
  get spoken() {
    return saidLines.map(lineText);
  },
  ended: null,
  missingGlyphs: [],
  firstCharacterAt: null,  // ms since navigation to the first character on the screen
  keyTakenAt: [],          // ms of each key the program took, with the key
  presentedAt: [],         // ms of each drawing of the screen (when recording)
  sleeps: [],              // each wait: [asked ms, began, woke] (when recording)
  recording: false,
  stdout: [],
  get waitingForKey() {
    return keyWaiter !== null;
  },
  // a file of the program directory, as bytes, and as the page's download gives it
  file(name) {
    const bytes = store.module ? store.read(name) : null;
    return bytes ? Array.from(bytes) : null;
  },
  text(name, printerStream) {
    const bytes = store.module ? store.read(name) : null;
    return bytes ? textOf(bytes, (b) => codePoints[b], printerStream) : null;
  },
  settled() {
    return store.settled();
  },
  writeFile(name, bytes) {
    store.write(name, new Uint8Array(bytes));
  },
  saved: 0,                // saves to IndexedDB so far
};
window.brondelTest = hook;

const store = new Store();
let screen = null;
let codePoints = null;

// --- keys: a queue the machine takes from, and the one waiting read to wake
const keys = [];
let keyWaiter = null;

function queueKeys(queued) {
  if (hook.ended !== null) return;
  keys.push(...queued);
  if (keyWaiter && keys.length) {
    const wake = keyWaiter;
    keyWaiter = null;
    wake();
  }
}

const page = {
  present(cells, column, row, start, end) {
    const now = performance.now();
    if (hook.recording) hook.presentedAt.push(now);
    screen.show(cells, column, row, start, end);
    hook.cursor = { column, row, start, end };
    if (hook.firstCharacterAt === null) {
      for (let i = 0; i < cells.length; i += 2) {
        if (cells[i] !== 0 && cells[i] !== 0x20 && cells[i] !== 0xff) {
          hook.firstCharacterAt = now;
          break;
        }
      }
    }
  },
  takeKey() {
    if (!keys.length) return -1;
    const key = keys.shift();
    hook.keyTakenAt.push([performance.now(), key]);
    return key;
  },
  whenKey(wake) {
    if (unspoken.length) speak();
    if (keys.length) wake();
    else keyWaiter = wake;
  },
  flushKeys() {
    keys.length = 0;
  },
  sleep(ms, wake) {
    const began = performance.now();
    setTimeout(() => {
      if (hook.recording) hook.sleeps.push([ms, began, performance.now()]);
      wake();
    }, ms);
    if (unspoken.length) speak();
  },
  said(bytes) {
    // the region is brought up to date when the program next waits: `say` hands the line over before
    // it draws it, and the page's own work should not delay the first character
    saidLines.push(bytes);
    unspoken.push(bytes);
  },
  persist() {
    store.persist();
  },
  ended(code) {
    if (unspoken.length) speak();
    hook.ended = code;
    keyWaiter = null;
    showEnd(code);
  },
};

const saidLines = [];
const unspoken = [];

function lineText(bytes) {
  return String.fromCodePoint(...Array.from(bytes, (b) => codePoints[b]));
}

function speak() {
  const region = $('spoken');
  for (const bytes of unspoken.splice(0)) {
    // the screen's own signs (the caret, the arrows) mean nothing read aloud
    const words = Array.from(bytes, (b) => (b < 0x20 || b === 0x7f ? ' ' : String.fromCodePoint(codePoints[b])))
      .join('').trim();
    if (!words) continue;
    const line = document.createElement('p');
    line.textContent = words;
    region.append(line);
  }
  while (region.childElementCount > 40) region.firstElementChild.remove();
}

// --- the module
function startModule() {
  const words = programWords(location.search);
  createBrondel({
    arguments: words,
    brondelPage: page,
    print(line) {
      hook.stdout.push(line);
      const out = $('output');
      out.hidden = false;
      out.textContent += line + '\n';
    },
    printErr(line) {
      console.warn(line);
    },
    onAbort() {
      // a program that crashed has ended too: the last screen stays, and a new start is offered
      page.ended(-1);
      note('Program spadol.');
    },
    preRun: [(module) => store.mount(module)],
    onRuntimeInitialized() {
      store.restore();
      if (!store.available) note('Prehliadač tu nič neukladá: záznamy a nastavenia sa po zatvorení stratia.');
      codePoints = Array.from({ length: 256 }, (_, b) => this._brondel_web_code_point(b));
      const { glyphs, missing } = glyphTable((b) => codePoints[b], TEXT_GLYPHS, PC_GLYPHS);
      hook.missingGlyphs = missing;
      screen = new Screen($('screen'), glyphs);
      fitScreen();
      showSettings();
    },
  }).catch((e) => note('Program sa nepodarilo spustiť: ' + e));
  store.onSaved = () => {
    hook.saved += 1;
  };
}

function note(text) {
  $('note').textContent = text;
  $('note').hidden = false;
}

function showEnd(code) {
  $('ended-code').textContent = code === 0 || code < 0 ? '' : ` (návratový kód ${code})`;
  $('ended').hidden = false;
  $('again').focus();
}

// --- the keyboard: special keys from keydown, text from what the browser types into the field
// (dead keys, input methods and phone keyboards included). The field keeps one character so that a
// phone's backspace has something to delete.
const KEEP = ' ';

function keyboardField() {
  const field = $('keyboard');
  const reset = () => {
    field.value = KEEP;
    field.setSelectionRange(KEEP.length, KEEP.length);
  };
  reset();
  let composed = null;
  field.addEventListener('keydown', (event) => {
    const key = keyOfEvent(event);
    if (key === null) return;
    event.preventDefault();
    queueKeys([key]);
  });
  field.addEventListener('compositionend', (event) => {
    composed = event.data;
    queueKeys(keysOfText(event.data || ''));
    reset();
  });
  field.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward') {
      queueKeys([8]);
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      queueKeys([13]);
    } else if (event.inputType === 'insertCompositionText' && composed !== null) {
      // the composition's own end brought it already
    } else {
      const typed = field.value.startsWith(KEEP) ? field.value.slice(KEEP.length) : field.value;
      queueKeys(keysOfText(typed));
    }
    composed = null;
    reset();
  });
  // a tap on the screen brings up a phone's keyboard; a key pressed anywhere else on the page that is
  // not one of its controls goes to the program
  $('screen').addEventListener('pointerdown', (event) => {
    event.preventDefault();
    field.focus();
  });
  document.addEventListener('keydown', (event) => {
    if (event.target === field || event.target.closest('button, a, input, select, textarea')) return;
    field.focus();
    const key = keyOfEvent(event);
    if (key !== null) {
      event.preventDefault();
      queueKeys([key]);
    }
  });
  for (const button of document.querySelectorAll('[data-key]')) {
    button.addEventListener('click', () => {
      queueKeys([Number(button.dataset.key)]);
      field.focus();
    });
  }
  field.focus();
}

function fitScreen() {
  if (!screen) return;
  const area = $('screen-area');
  screen.fit(area.clientWidth, Math.max(200, window.innerHeight - area.getBoundingClientRect().top - 24));
}

// --- the controls beside the screen

function download(name, saveAs, printerStream) {
  const bytes = store.module ? store.read(name) : null;
  if (!bytes || !bytes.length) {
    note(printerStream ? 'Tlačiareň zatiaľ nič nevytlačila.' : 'Záznam je zatiaľ prázdny.');
    return;
  }
  const text = textOf(bytes, (b) => codePoints[b], printerStream);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = saveAs;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// brondel.cfg: byte 3 automatic printing, byte 4 the log
const SETTING_BYTE = { print: 3, log: 4 };

function showSettings() {
  const settings = store.read(SETTINGS_FILE);
  for (const [name, at] of Object.entries(SETTING_BYTE)) {
    const box = $(`setting-${name}`);
    box.disabled = !settings || settings.length < 12;
    box.checked = !!settings && settings[at] === 1;
  }
}

function changeSetting(name, on) {
  const settings = store.read(SETTINGS_FILE);
  if (!settings || settings.length < 12) return;
  const bytes = new Uint8Array(settings);
  bytes[SETTING_BYTE[name]] = on ? 1 : 0;
  store.write(SETTINGS_FILE, bytes);
  note('Nastavenie platí od ďalšej návštevy (Začať znova).');
}

function controls() {
  $('again').addEventListener('click', () => location.reload());
  $('restart').addEventListener('click', () => location.reload());
  $('download-log').addEventListener('click', () => download(LOG_FILE, 'zaznamy.txt', false));
  $('download-print').addEventListener('click', () => download(PRINTER_FILE, 'tlac.txt', true));
  for (const name of Object.keys(SETTING_BYTE)) {
    $(`setting-${name}`).addEventListener('change', (event) => changeSetting(name, event.target.checked));
  }
  window.addEventListener('resize', fitScreen);
}

$('screen').width = WIDTH;
$('screen').height = HEIGHT;
controls();
keyboardField();
startModule();
