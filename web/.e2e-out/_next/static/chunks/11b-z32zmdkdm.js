__turbopack_load_page_chunks__("/create", [
  "static/chunks/28m0l0esce32c.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-2g04d4ao7nzme.js"
])
