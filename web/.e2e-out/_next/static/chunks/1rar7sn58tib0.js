__turbopack_load_page_chunks__("/widget", [
  "static/chunks/1qhmyim-jza84.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-39izfwfz9o0gs.js"
])
