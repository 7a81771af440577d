// Small RGB PNGs for upload cases, made in place so no image file is needed.
import { crc32, deflateSync } from 'node:zlib';

/** An RGB PNG; one grey colour, or with `seed` rows of noise (preparation then has something to shrink). */
export function png(width, height, seed = null) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  let s = seed ?? 0;
  const rows = Array.from({ length: height }, () => {
    const row = Buffer.alloc(1 + width * 3, 0x7a);
    row[0] = 0;
    if (seed !== null) {
      for (let i = 1; i < row.length; i += 1) {
        s = (Math.imul(s, 1103515245) + 12345) >>> 0;
        row[i] = s >>> 24;
      }
    }
    return row;
  });
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}
