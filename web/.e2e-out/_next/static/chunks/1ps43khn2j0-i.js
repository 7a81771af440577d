__turbopack_load_page_chunks__("/_app", [
  "static/chunks/2mf9dnfwkb3dk.js",
  "static/chunks/1si01qyxnkpz3.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/3lk1s8af5v25n.css",
  "static/chunks/turbopack-1g7f2bh47pm4n.js"
])
