// What a publication source typed into the blog block is.

export type SourceKind = 'empty' | 'telegram' | 'youtube' | 'feed' | 'unsupported' | 'invalid';

const CHANNEL = /^[A-Za-z][A-Za-z0-9_]{3,31}$/;
// Sites whose posts the page cannot show.
const UNSUPPORTED = [
  'instagram.com',
  'x.com',
  'twitter.com',
  'facebook.com',
  'fb.com',
  'threads.net',
  'threads.com',
  'tiktok.com',
  'vk.com',
  'vk.ru',
  'linkedin.com',
  'ok.ru',
  'dzen.ru',
  'zen.yandex.ru',
  'spotify.com',
  'music.yandex.ru',
  'music.yandex.com',
  'youtu.be',
];
const TELEGRAM_HOSTS = ['t.me', 'telegram.me'];
const YOUTUBE_HOSTS = ['youtube.com'];

const onHost = (host: string, list: readonly string[]) => list.some((h) => host === h || host.endsWith(`.${h}`));

export function classifySource(input: string): SourceKind {
  const text = input.trim();
  if (text === '') return 'empty';
  if (text.startsWith('@')) return CHANNEL.test(text.slice(1)) ? 'telegram' : 'invalid';
  if (/\s/u.test(text)) return 'invalid';
  let url: URL;
  try {
    url = new URL(/^[a-z][a-z0-9+.-]*:\/\//i.test(text) ? text : `https://${text}`);
  } catch {
    return 'invalid';
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') return 'invalid';
  const host = url.hostname.toLowerCase();
  if (!host.includes('.')) return 'invalid';
  if (onHost(host, ['t.me'])) {
    const parts = url.pathname.split('/').filter(Boolean);
    const name = parts[0] === 's' && parts.length >= 2 ? parts[1] : parts.length === 1 ? parts[0] : '';
    return CHANNEL.test(name) && name.toLowerCase() !== 'joinchat' ? 'telegram' : 'unsupported';
  }
  if (onHost(host, TELEGRAM_HOSTS)) return 'unsupported';
  if (onHost(host, YOUTUBE_HOSTS)) return 'youtube';
  if (onHost(host, UNSUPPORTED)) return 'unsupported';
  return 'feed';
}
