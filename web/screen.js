// The PC's colour text screen on a canvas, as a VGA card shows mode 3: 80 x 25 cells of 9 x 16 pixels
// (720 x 400), the glyphs of a PC console font, the 16 colours, the blink attribute and the cursor
// in its shape. The canvas keeps the card's own pixels; the page scales it to the window in the 4:3
// shape of the monitor, pixel for pixel (no smoothing), so that it is crisp at whole scales.

export const COLUMNS = 80;
export const ROWS = 25;
export const CELL_WIDTH = 9;
export const CELL_HEIGHT = 16;
export const WIDTH = COLUMNS * CELL_WIDTH;
export const HEIGHT = ROWS * CELL_HEIGHT;

// The 16 colours in the PC's numbering (blue 1, red 4, brown 6; 8-15 the bright ones), the values of
// the VGA palette of text mode.
export const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// The card's blink timing at 70 frames a second: the cursor changes every 8 frames, blinking text
// every 16.
const CURSOR_PHASE_MS = 8000 / 70;

function decodeRows(base64) {
  const text = atob(base64);
  const rows = new Uint8Array(CELL_HEIGHT);
  for (let i = 0; i < CELL_HEIGHT; ++i) rows[i] = text.charCodeAt(i);
  return rows;
}

// The glyph of each of the 256 bytes: the Unicode character the byte shows (codePointOf, from the
// module's code page) looked up in the text font for ASCII and the letters of the upper half, and in
// the PC font for the control codes' signs, 7F and B0-FF, each font standing in for the other where
// it lacks a glyph. Returns 256 x 16 rows and the bytes no font could draw.
export function glyphTable(codePointOf, textGlyphs, pcGlyphs) {
  const glyphs = new Uint8Array(256 * CELL_HEIGHT);
  const missing = [];
  for (let byte = 0; byte < 256; ++byte) {
    const cp = codePointOf(byte);
    if (cp === 0x20) continue;  // blanks: 00, 20 and FF
    const isText = (byte >= 0x20 && byte < 0x7f) || (byte >= 0x80 && byte <= 0xaf);
    const [first, second] = isText ? [textGlyphs, pcGlyphs] : [pcGlyphs, textGlyphs];
    const found = first[cp] || second[cp];
    if (!found) {
      missing.push(byte);
      continue;
    }
    glyphs.set(decodeRows(found), byte * CELL_HEIGHT);
  }
  return { glyphs, missing };
}

function rgba(colour) {
  // ImageData's bytes are R, G, B, A: little-endian words are A B G R
  return (0xff000000 | ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff)) >>> 0;
}
export const PIXELS = PALETTE.map(rgba);

// The cursor's scan lines in a cell of 16. A shape given for the 8 lines of a CGA cell (the programs'
// 6-7 underline) is stretched as the VGA BIOS does it; a start line of 32 or more hides it.
export function cursorLines(start, end) {
  if (start >= 32 || start > end) return null;
  if (end < 8) return [start * 2 + 1, end * 2];
  return [Math.min(start, 15), Math.min(end, 15)];
}

// Cell i (row by row) into the 720 x 400 pixels (RGBA words): the glyph in the text colour on the
// background, the blinking text in its dark phase in the background colour, the cursor's scan lines
// (or null) in the text colour.
export function drawCellPixels(pixels, i, ch, attr, glyphs, blinkedOff, lines) {
  const column = i % COLUMNS;
  const row = (i / COLUMNS) | 0;
  const fg = PIXELS[attr & 0x0f];
  const bg = PIXELS[(attr >> 4) & 0x07];  // the top bit blinks the text
  const ink = blinkedOff ? bg : fg;
  // the ninth column repeats the eighth for the line-drawing characters, as the VGA does
  const ninth = ch >= 0xc0 && ch <= 0xdf;
  let p = row * CELL_HEIGHT * WIDTH + column * CELL_WIDTH;
  for (let y = 0; y < CELL_HEIGHT; ++y, p += WIDTH) {
    if (lines && y >= lines[0] && y <= lines[1]) {
      for (let x = 0; x < CELL_WIDTH; ++x) pixels[p + x] = fg;
      continue;
    }
    const bits = glyphs[ch * CELL_HEIGHT + y];
    for (let x = 0; x < 8; ++x) pixels[p + x] = bits & (0x80 >> x) ? ink : bg;
    pixels[p + 8] = ninth && bits & 1 ? ink : bg;
  }
}

export class Screen {
  constructor(canvas, glyphs) {
    this.canvas = canvas;
    this.glyphs = glyphs;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = this.context.createImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.cells = new Uint8Array(COLUMNS * ROWS * 2);
    this.drawn = new Int32Array(COLUMNS * ROWS).fill(-1);  // what each cell shows: ch | attr << 8 | phases
    this.cursor = { column: 0, row: 0, start: 32, end: 32 };
    this.phase = 0;  // counts cursor phases; blinking text changes every second one
    this.timer = null;
    this.pixels.fill(PIXELS[0]);
    this.context.putImageData(this.image, 0, 0);
  }

  // New video memory (2,000 pairs of character and attribute) and cursor.
  show(cells, column, row, start, end) {
    this.cells.set(cells);
    this.cursor = { column, row, start, end };
    this.paint();
    this.keepBlinking();
  }

  cursorCell() {
    const { column, row, start, end } = this.cursor;
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return -1;
    return cursorLines(start, end) ? row * COLUMNS + column : -1;
  }

  paint() {
    const cursorAt = this.cursorCell();
    const cursorOn = (this.phase & 1) === 0;
    const textOn = (this.phase & 2) === 0;
    let top = ROWS;
    let bottom = -1;
    for (let i = 0; i < COLUMNS * ROWS; ++i) {
      const ch = this.cells[i * 2];
      const attr = this.cells[i * 2 + 1];
      const blinkShown = attr & 0x80 ? (textOn ? 1 : 2) : 0;
      const cursorShown = i === cursorAt ? (cursorOn ? 4 : 8) : 0;
      const state = ch | (attr << 8) | ((blinkShown | cursorShown) << 16);
      if (this.drawn[i] === state) continue;
      this.drawn[i] = state;
      this.drawCell(i, ch, attr, blinkShown === 2, cursorShown === 4);
      const row = (i / COLUMNS) | 0;
      if (row < top) top = row;
      if (row > bottom) bottom = row;
    }
    if (bottom >= 0) {
      this.context.putImageData(this.image, 0, 0, 0, top * CELL_HEIGHT, WIDTH, (bottom - top + 1) * CELL_HEIGHT);
    }
  }

  drawCell(i, ch, attr, blinkedOff, withCursor) {
    const lines = withCursor ? cursorLines(this.cursor.start, this.cursor.end) : null;
    drawCellPixels(this.pixels, i, ch, attr, this.glyphs, blinkedOff, lines);
  }

  // The cursor and blinking text change on the card's clock, only while there is something to blink.
  keepBlinking() {
    let blinking = this.cursorCell() >= 0;
    for (let i = 1; !blinking && i < this.cells.length; i += 2) blinking = (this.cells[i] & 0x80) !== 0;
    if (blinking && this.timer === null) {
      this.timer = setInterval(() => {
        this.phase = (this.phase + 1) & 3;
        this.paint();
      }, CURSOR_PHASE_MS);
    } else if (!blinking && this.timer !== null) {
      clearInterval(this.timer);
      this.timer = null;
      this.phase = 0;
      this.paint();
    }
  }

  // The largest 4:3 box that fits the room given (in CSS pixels).
  fit(width, height) {
    const w = Math.max(160, Math.min(width, (height * 4) / 3));
    this.canvas.style.width = Math.floor(w) + 'px';
    this.canvas.style.height = Math.floor((w * 3) / 4) + 'px';
  }

  // The screen as the test hook reads it: each cell's character and attribute.
  cell(column, row) {
    const i = (row * COLUMNS + column) * 2;
    return { ch: this.cells[i], attr: this.cells[i + 1] };
  }
}
