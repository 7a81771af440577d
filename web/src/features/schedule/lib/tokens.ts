// Random tokens for links, drawn from the platform's cryptographic generator.

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
/** 248 is the largest multiple of 62 below 256: bytes from it on are drawn again, so every character is equally likely. */
const LIMIT = 248;

export type RandomBytes = (n: number) => Uint8Array;

export const cryptoBytes: RandomBytes = (n) => {
  const out = new Uint8Array(n);
  globalThis.crypto.getRandomValues(out);
  return out;
};

/** Six letters and digits for a booking link. */
export function bookingToken(random: RandomBytes = cryptoBytes, length = 6): string {
  let out = '';
  while (out.length < length) {
    for (const b of random(length)) {
      if (b >= LIMIT) continue;
      out += ALPHABET[b % ALPHABET.length];
      if (out.length === length) break;
    }
  }
  return out;
}

/** 24 random bytes in URL-safe Base64 without padding: 32 characters. */
export function longToken(random: RandomBytes = cryptoBytes): string {
  const bytes = random(24);
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/u, '');
}
