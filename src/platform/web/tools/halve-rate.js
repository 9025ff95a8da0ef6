// Halves the sample rate of 16-bit PCM WAV files, for the browser build's
// long sounds (the music loop, the start-up tune): half the bytes to fetch,
// and phone speakers give nothing above 11 kHz anyway. A windowed-sinc
// low-pass keeps what is left free of aliasing.
//
//   node halve-rate.js IN.wav OUT.wav
'use strict';
const fs = require('fs');

function fail(message) {
  console.error('halve-rate: ' + message);
  process.exit(1);
}

const [input, output] = process.argv.slice(2);
if (!input || !output) fail('usage: node halve-rate.js IN.wav OUT.wav');
const b = fs.readFileSync(input);
if (b.toString('ascii', 0, 4) !== 'RIFF' || b.toString('ascii', 8, 12) !== 'WAVE') fail(input + ': not a WAV file');
let at = 12, fmt = null, data = null;
while (at + 8 <= b.length) {
  const id = b.toString('ascii', at, at + 4), size = b.readUInt32LE(at + 4);
  if (id === 'fmt ') fmt = {format: b.readUInt16LE(at + 8), channels: b.readUInt16LE(at + 10),
                            rate: b.readUInt32LE(at + 12), bits: b.readUInt16LE(at + 22)};
  if (id === 'data') data = b.subarray(at + 8, Math.min(b.length, at + 8 + size));
  at += 8 + size + (size & 1);
}
if (!fmt || !data) fail(input + ': no format or no sound in it');
if (fmt.format !== 1 || fmt.bits !== 16) fail(input + ': only 16-bit PCM is halved');

const ch = fmt.channels, frames = Math.floor(data.length / (2 * ch));
const taps = 63, half = (taps - 1) / 2, kernel = new Float64Array(taps);
let sum = 0;
for (let i = 0; i < taps; ++i) {
  const n = i - half;
  const sinc = n === 0 ? 1 : Math.sin(Math.PI * n / 2) / (Math.PI * n / 2);  // cut-off at the new Nyquist
  const window = 0.42 - 0.5 * Math.cos(2 * Math.PI * i / (taps - 1)) + 0.08 * Math.cos(4 * Math.PI * i / (taps - 1));
  kernel[i] = sinc * window;
  sum += kernel[i];
}
for (let i = 0; i < taps; ++i) kernel[i] /= sum;

const outFrames = Math.floor(frames / 2), out = Buffer.alloc(44 + outFrames * 2 * ch);
for (let f = 0; f < outFrames; ++f) {
  for (let c = 0; c < ch; ++c) {
    let acc = 0;
    for (let k = 0; k < taps; ++k) {
      // Around the ends the file wraps, so a music loop stays seamless.
      const src = (((2 * f + k - half) % frames) + frames) % frames;
      acc += kernel[k] * data.readInt16LE((src * ch + c) * 2);
    }
    out.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(acc))), 44 + (f * ch + c) * 2);
  }
}
const rate = Math.floor(fmt.rate / 2);
out.write('RIFF', 0, 'ascii'); out.writeUInt32LE(out.length - 8, 4); out.write('WAVE', 8, 'ascii');
out.write('fmt ', 12, 'ascii'); out.writeUInt32LE(16, 16); out.writeUInt16LE(1, 20); out.writeUInt16LE(ch, 22);
out.writeUInt32LE(rate, 24); out.writeUInt32LE(rate * ch * 2, 28); out.writeUInt16LE(ch * 2, 32); out.writeUInt16LE(16, 34);
out.write('data', 36, 'ascii'); out.writeUInt32LE(outFrames * ch * 2, 40);
fs.writeFileSync(output, out);
