self.__BUILD_MANIFEST = {
  "/": [
    "static/chunks/1bvs9sjtbouht.js"
  ],
  "/_error": [
    "static/chunks/1rabof1lh97j-.js"
  ],
  "/active-session": [
    "static/chunks/2ynuci9x7-yz3.js"
  ],
  "/admin": [
    "static/chunks/3zielc6e--s40.js"
  ],
  "/auth/callback": [
    "static/chunks/3r3o9q-7o3er2.js"
  ],
  "/clients/[id]": [
    "static/chunks/1w-eok91owwkv.js"
  ],
  "/create": [
    "static/chunks/11b-z32zmdkdm.js"
  ],
  "/overlay": [
    "static/chunks/3_a4jh7-ek2of.js"
  ],
  "/parsing": [
    "static/chunks/0t66goqmqxbra.js"
  ],
  "/privacy-reminder-toast": [
    "static/chunks/2apywt7f_7u26.js"
  ],
  "/sessions/[id]": [
    "static/chunks/39_o-adg4pf7w.js"
  ],
  "/tray": [
    "static/chunks/2vn9ah2om9wo2.js"
  ],
  "/vaxo-chat": [
    "static/chunks/445d85lo8vf9u.js"
  ],
  "/widget": [
    "static/chunks/1rar7sn58tib0.js"
  ],
  "/widget-lite": [
    "static/chunks/01d0d5qorivs0.js"
  ],
  "__rewrites": {
    "afterFiles": [],
    "beforeFiles": [],
    "fallback": []
  },
  "sortedPages": [
    "/",
    "/_app",
    "/_error",
    "/active-session",
    "/admin",
    "/auth/callback",
    "/clients/[id]",
    "/create",
    "/overlay",
    "/parsing",
    "/privacy-reminder-toast",
    "/sessions/[id]",
    "/tray",
    "/vaxo-chat",
    "/widget",
    "/widget-lite"
  ]
};self.__BUILD_MANIFEST_CB && self.__BUILD_MANIFEST_CB()