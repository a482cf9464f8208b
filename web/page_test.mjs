// The page's own rules, in Node: browser keydown events to the DOS codes the terminal gives (and what
// is left to the input field as text), how a cell is drawn (glyphs, blink, the ninth column, the
// cursor), and the program directory's files as text.
import assert from 'node:assert/strict';
import { keyOfEvent, keysOfText, EXTENDED, CHARACTER } from './keys.js';
import { glyphTable, drawCellPixels, cursorLines, PIXELS, WIDTH, HEIGHT } from './screen.js';
import { textOf } from './store.js';

function event(key, extra = {}) {
  return { key, code: extra.code || '', ctrlKey: false, altKey: false, shiftKey: false, metaKey: false,
    isComposing: false, keyCode: extra.keyCode || 0, getModifierState: (m) => m === 'AltGraph' && !!extra.altGraph,
    ...extra };
}

const cases = [
  // the keys the programs read
  [event('F1'), EXTENDED + 59],
  [event('F10'), EXTENDED + 68],
  [event('F1', { shiftKey: true }), EXTENDED + 84],
  [event('F1', { ctrlKey: true }), EXTENDED + 94],
  [event('F1', { altKey: true }), EXTENDED + 104],
  [event('Escape'), 27],
  [event('Enter'), 13],
  [event('Backspace'), 8],
  [event('Tab'), 9],
  [event('Tab', { shiftKey: true }), EXTENDED + 15],
  [event('ArrowUp'), EXTENDED + 72],
  [event('ArrowDown'), EXTENDED + 80],
  [event('ArrowLeft'), EXTENDED + 75],
  [event('ArrowRight'), EXTENDED + 77],
  [event('ArrowLeft', { altKey: true }), EXTENDED + 155],  // the browser's "back" stays on the page
  [event('Home', { ctrlKey: true }), EXTENDED + 119],
  [event('Delete'), EXTENDED + 83],
  [event('c', { ctrlKey: true, code: 'KeyC' }), 3],
  [event('C', { ctrlKey: true, shiftKey: true, code: 'KeyC' }), 3],
  [event('с', { ctrlKey: true, code: 'KeyC' }), 3],  // a Cyrillic layout: the key's place decides
  [event('x', { altKey: true, code: 'KeyX' }), EXTENDED + 45],
  [event('1', { altKey: true, code: 'Digit1' }), EXTENDED + 120],
  // text comes through the input field, and the browser keeps its own keys
  [event('a'), null],
  [event('á'), null],
  [event(' '), null],
  [event('Dead'), null],
  [event('á', { isComposing: true }), null],
  [event('Unidentified', { keyCode: 229 }), null],
  [event('@', { ctrlKey: true, altKey: true, code: 'KeyV' }), null],  // AltGr on Windows
  [event('@', { altGraph: true, code: 'KeyV' }), null],
  [event('v', { ctrlKey: true, code: 'KeyV' }), null],  // paste
  [event('r', { ctrlKey: true, code: 'KeyR' }), null],  // reload
  [event('F5'), EXTENDED + 63],
  [event('F11'), null],
  [event('F12'), null],
  [event('Shift', { shiftKey: true }), null],
  [event('c', { metaKey: true }), null],
];

let failed = 0;
for (const [e, want] of cases) {
  try {
    assert.equal(keyOfEvent(e), want);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${JSON.stringify({ key: e.key, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey })}: ` +
      `${keyOfEvent(e)} instead of ${want}`);
  }
}

try {
  assert.deepEqual(keysOfText('ťa\r\nž😀'), [CHARACTER + 0x165, CHARACTER + 0x61, CHARACTER + 0x0a,
    CHARACTER + 0x17e, CHARACTER + 0x1f600]);
} catch (error) {
  failed += 1;
  console.log('FAIL keysOfText: ' + error.message);
}

function check(name, body) {
  try {
    body();
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

// A font of two glyphs each: a bar in the leftmost and the rightmost column, and a full block.
const BAR = Buffer.from(new Uint8Array(16).fill(0x81)).toString('base64');
const BLOCK = Buffer.from(new Uint8Array(16).fill(0xff)).toString('base64');
const codePoints = (b) => ({ 0x41: 0x41, 0x80: 0x10c, 0xc4: 0x2500, 0xdb: 0x2588, 0x10: 0x25ba, 0x42: 0x42 }[b] ?? 0x20);

check('glyphs come from the text font for text and from the PC font for its signs', () => {
  const { glyphs, missing } = glyphTable(codePoints, { 0x41: BAR, 0x10c: BAR, 0x2500: BAR },
    { 0x41: BLOCK, 0x2500: BLOCK, 0x2588: BLOCK, 0x25ba: BAR });
  const rows = (b) => Array.from(glyphs.subarray(b * 16, b * 16 + 16));
  assert.deepEqual(rows(0x41), new Array(16).fill(0x81));  // A: the text font
  assert.deepEqual(rows(0x80), new Array(16).fill(0x81));  // Č: the text font
  assert.deepEqual(rows(0xc4), new Array(16).fill(0xff));  // ─: the PC font first
  assert.deepEqual(rows(0x10), new Array(16).fill(0x81));  // ►
  assert.deepEqual(rows(0x20), new Array(16).fill(0));
  assert.deepEqual(missing, [0x42]);
});

check('a cell: text colour on the background, the ninth column, blink and cursor', () => {
  const glyphs = new Uint8Array(256 * 16);
  glyphs.fill(0x81, 0x41 * 16, 0x42 * 16);
  glyphs.fill(0x81, 0xc4 * 16, 0xc5 * 16);
  const pixels = new Uint32Array(WIDTH * HEIGHT);
  const at = (cell, x, y) => pixels[((cell / 80) | 0) * 16 * WIDTH + (cell % 80) * 9 + y * WIDTH + x];
  drawCellPixels(pixels, 81, 0x41, 0x1e, glyphs, false, null);  // yellow on blue, row 1, column 1
  assert.equal(at(81, 0, 5), PIXELS[14]);
  assert.equal(at(81, 1, 5), PIXELS[1]);
  assert.equal(at(81, 7, 5), PIXELS[14]);
  assert.equal(at(81, 8, 5), PIXELS[1]);  // letters leave the ninth column blank
  drawCellPixels(pixels, 82, 0xc4, 0x07, glyphs, false, null);
  assert.equal(at(82, 8, 5), PIXELS[7]);  // line drawing continues into it
  drawCellPixels(pixels, 83, 0x41, 0x9e, glyphs, true, null);  // blinking, in its dark phase
  assert.equal(at(83, 0, 5), PIXELS[1]);
  drawCellPixels(pixels, 84, 0x41, 0x9e, glyphs, false, null);  // the top bit is no background colour
  assert.equal(at(84, 0, 5), PIXELS[14]);
  assert.equal(at(84, 1, 5), PIXELS[1]);
  drawCellPixels(pixels, 85, 0x20, 0x07, glyphs, false, cursorLines(6, 7));
  assert.equal(at(85, 4, 12), PIXELS[0]);
  assert.equal(at(85, 4, 13), PIXELS[7]);
  assert.equal(at(85, 8, 14), PIXELS[7]);
  assert.equal(at(85, 4, 15), PIXELS[0]);
});

check('cursor shapes', () => {
  assert.deepEqual(cursorLines(6, 7), [13, 14]);   // the programs' underline, as the VGA stretches it
  assert.deepEqual(cursorLines(0, 7), [1, 14]);
  assert.deepEqual(cursorLines(12, 15), [12, 15]);
  assert.equal(cursorLines(32, 32), null);          // hidden
  assert.equal(cursorLines(7, 6), null);
});

check('the log and the printer file as text', () => {
  const cp = (b) => ({ 0xa0: 0xe1, 0x9f: 0x165, 0x1b: 0x2190 }[b] ?? b);
  const log = Uint8Array.from([0x3e, 0x20, 0x9f, 0xa0, 0x0d, 0x0a, 0x1b]);
  assert.equal(textOf(log, cp, false), '> ťá\n←');
  const printed = Uint8Array.from([0x1b, 0x47, 0x41, 0x20, 0x08, 0x42, 0x0d, 0x0a, 0x1b, 0x40, 0xa0]);
  assert.equal(textOf(printed, cp, true), 'AB\ná');
});

console.log(failed ? `${failed} checks failed` : `all ${cases.length + 5} checks passed`);
process.exit(failed ? 1 : 0);
