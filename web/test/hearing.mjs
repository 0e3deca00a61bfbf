// What the page hands its audio, block by block as the program's mix fills it: to hear in a test or
// to record for a listen.

/// For a page's init script: keeps a copy of every block that the program's audio node hands on,
/// from the first that is not silent, in window.islesHeard.
export function hearEverything() {
  window.islesHeard = { rate: 0, blocks: [] };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    // The program's handler fills the block, and this one copies it after.
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (set) => {
        handler = set;
      },
    });
    node.addEventListener('audioprocess', (event) => {
      handler?.(event);
      const output = event.outputBuffer;
      const sides = [0, 1].map((side) => output.getChannelData(Math.min(side, output.numberOfChannels - 1)));
      const { blocks } = window.islesHeard;
      if (!blocks.length && sides.every((side) => side.every((level) => level === 0))) return;
      window.islesHeard.rate = output.sampleRate;
      const block = new Float32Array(2 * output.length);
      for (let n = 0; n < output.length; ++n) [block[2 * n], block[2 * n + 1]] = [sides[0][n], sides[1][n]];
      blocks.push(block);
    });
    return node;
  };
}

/// What the page has heard so far: its rate, and how many samples of two sides.
export function heardSoFar(page) {
  return page.evaluate(() => ({
    rate: window.islesHeard.rate,
    length: window.islesHeard.blocks.reduce((sum, block) => sum + block.length / 2, 0),
  }));
}

/// All that the page has heard, the two sides interleaved.
export async function heard(page) {
  const text = await page.evaluate(() => {
    const { blocks } = window.islesHeard;
    const bytes = new Uint8Array(blocks.reduce((sum, block) => sum + block.byteLength, 0));
    let at = 0;
    for (const block of blocks) {
      bytes.set(new Uint8Array(block.buffer), at);
      at += block.byteLength;
    }
    let binary = '';
    for (let n = 0; n < bytes.length; n += 32768) binary += String.fromCharCode(...bytes.subarray(n, n + 32768));
    return btoa(binary);
  });
  const bytes = Buffer.from(text, 'base64');
  return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}
