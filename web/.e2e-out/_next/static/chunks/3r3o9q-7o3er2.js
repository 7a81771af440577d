__turbopack_load_page_chunks__("/auth/callback", [
  "static/chunks/1_76obsr0gq5p.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/turbopack-2pt9b3k6mvspe.js"
])
