// Browser keys as the PC keyboard delivers them through DOS, the same codes the terminal's key decoder
// gives: a character code, or an extended key (function and cursor keys, Alt combinations) as its scan
// code, which the program reads as 0 and then the code. Text (letters, digits, signs, the letters with
// diacritics of a Slovak or Czech keyboard, dead keys and input methods) is not taken from key events
// but from what the browser types into the page's input field, as characters the module stores in its
// code page. The queued numbers are those of src/platform/web/page_keys.h.

export const EXTENDED = 0x100;
export const CHARACTER = 0x10000;

// The grey cursor block: plain (shift gives the same), with Ctrl, with Alt.
const CURSOR_KEYS = {
  Home: [71, 119, 151],
  ArrowUp: [72, 141, 152],
  PageUp: [73, 132, 153],
  ArrowLeft: [75, 115, 155],
  ArrowRight: [77, 116, 157],
  End: [79, 117, 159],
  ArrowDown: [80, 145, 154],
  PageDown: [81, 118, 161],
  Insert: [82, 146, 162],
  Delete: [83, 147, 163],
};

// Alt with a letter gives the letter key's scan code: the letters in the order of their scan codes,
// from Q = 16 (the dots are other keys).
const ALT_LETTERS = 'qwertyuiop....asdfghjkl.....zxcvbnm';
const ALT_SIGNS = { '0': 129, '-': 130, '=': 131, '[': 26, ']': 27, ';': 39, "'": 40, '`': 41, '\\': 43,
  ',': 51, '.': 52, '/': 53 };

// Ctrl with these letters stays the browser's: pasting (the text then arrives as typed) and reloading.
const BROWSER_CTRL_LETTERS = 'vr';

function functionKey(n, ctrl, alt, shift) {
  return EXTENDED + (ctrl ? 93 : alt ? 103 : shift ? 83 : 58) + n;
}

// The letter of a key pressed with Ctrl or Alt: the layout's own letter, or the key's place on the
// keyboard when the layout has no Latin letter there.
function latinLetter(event) {
  const k = event.key.toLowerCase();
  if (k.length === 1 && k >= 'a' && k <= 'z') return k;
  const m = /^Key([A-Z])$/.exec(event.code || '');
  return m ? m[1].toLowerCase() : null;
}

// The queued number of a keydown, or null when the key is none of the PC's (modifiers, F11 and F12,
// which stay the browser's) or is text, which the input field brings.
export function keyOfEvent(event) {
  if (event.isComposing || event.keyCode === 229 || event.metaKey) return null;
  const { key } = event;
  const ctrl = event.ctrlKey;
  const alt = event.altKey;
  const shift = event.shiftKey;
  // AltGr types text; on some systems it arrives as Ctrl and Alt together
  const altGraph = (event.getModifierState && event.getModifierState('AltGraph')) || (ctrl && alt);

  const f = /^F(\d{1,2})$/.exec(key);
  if (f) {
    const n = Number(f[1]);
    return n >= 1 && n <= 10 ? functionKey(n, ctrl, alt, shift) : null;
  }
  if (key in CURSOR_KEYS) {
    const [plain, withCtrl, withAlt] = CURSOR_KEYS[key];
    return EXTENDED + (ctrl ? withCtrl : alt ? withAlt : plain);
  }
  switch (key) {
    case 'Enter': return 13;
    case 'Backspace': return 8;
    case 'Escape': return 27;
    case 'Tab': return shift ? EXTENDED + 15 : 9;
    default: break;
  }
  if ([...key].length !== 1 || altGraph) return null;
  if (ctrl) {
    const letter = latinLetter(event);
    if (letter && !BROWSER_CTRL_LETTERS.includes(letter)) return letter.charCodeAt(0) - 96;
    return null;
  }
  if (alt) {
    const letter = latinLetter(event);
    if (letter) return EXTENDED + 16 + ALT_LETTERS.indexOf(letter);
    if (key >= '1' && key <= '9') return EXTENDED + 120 + (key.charCodeAt(0) - 49);
    if (key in ALT_SIGNS) return EXTENDED + ALT_SIGNS[key];
    return null;
  }
  return null;
}

// The queued numbers of typed text, one a character; CR LF of pasted text is one Enter.
export function keysOfText(text) {
  const keys = [];
  for (const ch of text.replace(/\r\n/g, '\n')) keys.push(CHARACTER + ch.codePointAt(0));
  return keys;
}
