import { Html, Head, Main, NextScript } from 'next/document';

// Every page document: light by default, the theme boot script ahead of every style sheet.
export default function Document() {
  return (
    <Html lang="en" dir="ltr" data-rs-theme="vantor" data-rs-color-mode="light">
      <Head>
        <link rel="icon" href="/favicon.ico" />
        <link rel="icon" type="image/png" sizes="32x32" href="/icon-32.png" />
        <link rel="apple-touch-icon" href="/apple-touch-icon.png" />
        <script src="/theme-boot.js" />
      </Head>
      <body>
        <Main />
        <NextScript />
      </body>
    </Html>
  );
}
