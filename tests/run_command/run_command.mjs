// `bash scripts/run` as a person starts it in a terminal: its output read as it comes, and Ctrl+C
// (an interrupt to its whole process group) to stop it.
import { spawn } from 'node:child_process';
import { appendFileSync } from 'node:fs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class RunCommand {
  /**
   * @param {string} root the project folder
   * @param {string[]} args arguments of scripts/run
   * @param {NodeJS.ProcessEnv} env
   * @param {string} log a file that gets a copy of the output
   */
  constructor(root, args, env, log) {
    this.output = '';
    this.child = spawn('bash', [`${root}/scripts/run`, ...args], {
      cwd: root,
      env,
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const take = (chunk) => {
      this.output += chunk;
      appendFileSync(log, chunk);
    };
    this.child.stdout.on('data', take);
    this.child.stderr.on('data', take);
    this.exited = new Promise((resolve) => this.child.on('exit', (code, signal) => resolve(code ?? signal)));
  }

  /** The first match of `pattern` in the output from `from` on; fails when the command ends first. */
  async waitFor(pattern, what, limitMs, from = 0) {
    const end = Date.now() + limitMs;
    let ended = null;
    void this.exited.then((c) => (ended = c));
    for (;;) {
      const m = pattern.exec(this.output.slice(from));
      if (m) return m;
      if (ended !== null) throw new Error(`${what}: scripts/run ended (${ended}) first`);
      if (Date.now() > end) throw new Error(`${what}: not in the output after ${limitMs} ms`);
      await sleep(100);
    }
  }

  /** Ctrl+C in its terminal; answers how it ended. */
  async interrupt(limitMs) {
    process.kill(-this.child.pid, 'SIGINT');
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('scripts/run did not end after Ctrl+C')), limitMs);
    });
    try {
      return await Promise.race([this.exited, late]);
    } finally {
      clearTimeout(timer);
    }
  }

  /** Ends whatever of it is left (after a failure). */
  kill() {
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch {
      /* already gone */
    }
  }
}
