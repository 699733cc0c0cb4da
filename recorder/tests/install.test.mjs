import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";
import { stageBundle, temporaryFolder, writeExecutable } from "./support/bundle.mjs";
import { Recorder, runScript, snapshotOf } from "./support/recorder.mjs";

const bundle = stageBundle({ version: "1.2.3" });

async function expectRefusal(t, changes, code) {
  const recorder = new Recorder(t, bundle);
  assert.deepEqual(await recorder.install(changes), { ok: false, code });
  assert.equal(fs.existsSync(recorder.layout.home), false);
  assert.equal(fs.existsSync(recorder.storage), false);
}

test("an installation is complete, private, stopped, and names its runtime", async (t) => {
  const recorder = new Recorder(t, bundle);
  const { layout } = recorder;
  const reply = await recorder.install();
  assert.deepEqual(reply, { ok: true, code: "installed_stopped", node: layout.runtimeFile });

  assert.deepEqual(recorder.settings, {
    DVR_PUBLIC_ORIGIN: "https://dvr.example.org",
    DVR_PORT: 3000,
    DVR_STORAGE: recorder.storage,
    DVR_RETENTION_DAYS: 30,
  });
  const marker = JSON.parse(fs.readFileSync(layout.marker, "utf8"));
  assert.match(marker.installationId, /^[0-9a-f-]{36}$/);
  const { format, version, storage, runtime } = marker;
  assert.deepEqual(
    { format, version, storage, runtime },
    { format: 1, version: "1.2.3", storage: recorder.storage, runtime: layout.runtimeFile },
  );
  assert.equal(fs.statSync(layout.settingsFile).mode & 0o777, 0o600);
  for (const folder of [layout.home, layout.configFolder, layout.runFolder, recorder.storage]) {
    assert.equal(fs.statSync(folder).mode & 0o777, 0o700, folder);
  }
  assert.match(execFileSync(layout.runtimeFile, ["--version"], { encoding: "utf8" }), /^v/);
  assert.equal(fs.existsSync(layout.draftMarker), false);
  assert.equal(fs.existsSync(layout.stagedAppFolder), false);
  assert.deepEqual(await recorder.service("status"), { ok: true, code: "stopped" });
});

test("recordings may live in the home's own data folder, as the form suggests", async (t) => {
  const recorder = new Recorder(t, bundle);
  const { home } = recorder.layout;
  const reply = await recorder.install({ home: `${home}/`, storage: `${home}//data` });
  assert.equal(reply.code, "installed_stopped");
  assert.equal(recorder.settings.DVR_STORAGE, path.join(home, "data"));
});

test("an origin is stored in its normal form", async (t) => {
  const recorder = new Recorder(t, bundle);
  assert.equal((await recorder.install({ origin: "HTTPS://DVR.Example.org:443/" })).ok, true);
  assert.equal(recorder.settings.DVR_PUBLIC_ORIGIN, "https://dvr.example.org");
});

test("an existing installation is preserved, whatever else is asked for", async (t) => {
  const recorder = new Recorder(t, bundle);
  await recorder.install();
  const before = snapshotOf(recorder.layout.home);
  const reply = await recorder.install({ origin: "", retentionDays: "0", storage: "/" });
  assert.deepEqual(reply, { ok: false, code: "existing_installation" });
  assert.deepEqual(snapshotOf(recorder.layout.home), before);
});

test("retention must be a whole number of days from 1 to 3650", async (t) => {
  for (const retentionDays of ["", "0", "3651", "-1", "1.5", " 30", "30 ", "1e2", "0x10", "abc"]) {
    await t.test(JSON.stringify(retentionDays), (t) =>
      expectRefusal(t, { retentionDays }, "invalid_retention"),
    );
  }
  for (const retentionDays of ["1", "3650"]) {
    await t.test(JSON.stringify(retentionDays), async (t) => {
      const recorder = new Recorder(t, bundle);
      assert.equal((await recorder.install({ retentionDays })).code, "installed_stopped");
      assert.equal(recorder.settings.DVR_RETENTION_DAYS, Number(retentionDays));
    });
  }
});

test("an empty origin is asked for", (t) => expectRefusal(t, { origin: "" }, "origin_required"));

test("anything but a plain https origin is refused", async (t) => {
  const origins = [
    "http://dvr.example.org",
    "https://user:secret@dvr.example.org",
    "https://dvr.example.org/path",
    "https://dvr.example.org/?query",
    "https://dvr.example.org#part",
    "https://dvr.example.org:70000",
    "https://dvr.example.org\\evil",
    " https://dvr.example.org",
    "https://",
    "dvr.example.org",
  ];
  for (const origin of origins) {
    await t.test(origin, (t) => expectRefusal(t, { origin }, "bundle_setup_failed"));
  }
});

test("a home that is no absolute printable path is refused", async (t) => {
  for (const home of ["", "home", "~/home", "/tmp/a\nb", '/tmp/a"b', "/tmp/a\u0000b"]) {
    await t.test(JSON.stringify(home), (t) =>
      expectRefusal(t, { home }, "bundle_setup_failed"),
    );
  }
});

test("a payload that is not the four strings is refused", async (t) => {
  const recorder = new Recorder(t, bundle);
  const payloads = [
    "",
    "{",
    "null",
    "[]",
    '"text"',
    JSON.stringify({ ...recorder.request(), retentionDays: 30 }),
    JSON.stringify({ home: recorder.layout.home }),
    JSON.stringify({ ...recorder.request(), origin: "x".repeat(100000) }),
    Buffer.from([0xff, 0xfe]),
  ];
  for (const stdin of payloads) {
    const reply = await runScript(bundle, "install.mjs", [], { stdin });
    assert.deepEqual(reply, { ok: false, code: "bundle_setup_failed" });
  }
  assert.equal(fs.existsSync(recorder.layout.home), false);
});

test("storage that holds anything is refused and left as it is", async (t) => {
  const recorder = new Recorder(t, bundle);
  fs.mkdirSync(recorder.storage, { mode: 0o700 });
  fs.writeFileSync(path.join(recorder.storage, "old.mov"), "old");
  assert.deepEqual(await recorder.install(), { ok: false, code: "storage_not_empty" });
  assert.deepEqual(recorder.recordings, ["old.mov"]);
  assert.equal(fs.existsSync(recorder.layout.home), false);
});

test("empty folders that a file dialog made are taken and made private", async (t) => {
  const recorder = new Recorder(t, bundle);
  for (const folder of [recorder.layout.home, recorder.storage]) {
    fs.mkdirSync(folder);
    fs.chmodSync(folder, 0o755);
    fs.writeFileSync(path.join(folder, ".DS_Store"), "view");
  }
  assert.equal((await recorder.install()).code, "installed_stopped");
  assert.equal(fs.statSync(recorder.layout.home).mode & 0o777, 0o700);
  assert.equal(fs.statSync(recorder.storage).mode & 0o777, 0o700);
});

test("storage must be a separate folder of this account", async (t) => {
  const parent = temporaryFolder();
  const home = path.join(parent, "home");
  const open = path.join(parent, "open");
  fs.mkdirSync(open);
  fs.chmodSync(open, 0o777);
  fs.symlinkSync(open, path.join(parent, "link"));
  fs.writeFileSync(path.join(parent, "file"), "");
  const storages = {
    "the home itself": home,
    "inside the home": path.join(home, "recordings"),
    "below the home's data folder": path.join(home, "data", "more"),
    "the home's own configuration folder": path.join(home, "config"),
    "around the home": parent,
    "writable by others": open,
    "a link": path.join(parent, "link"),
    "a file": path.join(parent, "file"),
    "relative": "recordings",
    "empty": "",
    "with a line feed": "/tmp/a\nb",
  };
  for (const [name, storage] of Object.entries(storages)) {
    await t.test(name, (t) => expectRefusal(t, { home, storage }, "unsafe_storage"));
  }
  assert.equal(fs.existsSync(home), false);
});

test("storage inside the home is seen through a linked parent", async (t) => {
  const parent = temporaryFolder();
  fs.symlinkSync(parent, path.join(parent, "again"));
  const home = path.join(parent, "home");
  const storage = path.join(parent, "again", "home", "recordings");
  await expectRefusal(t, { home, storage }, "unsafe_storage");
});

test("a home with somebody's files in it is left alone", async (t) => {
  const recorder = new Recorder(t, bundle);
  fs.mkdirSync(recorder.layout.configFolder, { recursive: true });
  fs.writeFileSync(path.join(recorder.layout.configFolder, "theirs"), "precious");
  const before = snapshotOf(recorder.layout.home);
  assert.deepEqual(await recorder.install(), { ok: false, code: "bundle_setup_failed" });
  assert.deepEqual(snapshotOf(recorder.layout.home), before);
});

test("a home that others may write to is refused", async (t) => {
  const recorder = new Recorder(t, bundle);
  fs.mkdirSync(recorder.layout.home);
  fs.chmodSync(recorder.layout.home, 0o777);
  assert.deepEqual(await recorder.install(), { ok: false, code: "bundle_setup_failed" });
});

test("a runtime that does not run, is too old, or is missing installs nothing", async (t) => {
  const runtimes = {
    "does not run": writeExecutable("exit 1"),
    "too old": writeExecutable("echo v20.19.0"),
    "not Node": writeExecutable("echo hello"),
    "missing": "",
  };
  for (const [name, runtime] of Object.entries(runtimes)) {
    await t.test(name, async (t) => {
      const recorder = new Recorder(t, stageBundle({ runtime }));
      assert.deepEqual(await recorder.install(), { ok: false, code: "runtime_check_failed" });
      assert.equal(fs.existsSync(recorder.layout.home), false);
    });
  }
});

test("a bundle without its manifest installs nothing that looks whole", async (t) => {
  const broken = stageBundle();
  fs.rmSync(path.join(broken, "bundle", "manifest.json"));
  const recorder = new Recorder(t, broken);
  assert.deepEqual(await recorder.install(), { ok: false, code: "bundle_setup_failed" });
  assert.deepEqual(await recorder.service("status"), { ok: false, code: "installation_not_ready" });
});

test("of several installations at once into one home exactly one succeeds", async (t) => {
  const recorder = new Recorder(t, bundle);
  const replies = await Promise.all([1, 2, 3].map(() => recorder.install()));
  const codes = replies.map(({ code }) => code).sort();
  assert.deepEqual(codes, ["existing_installation", "existing_installation", "installed_stopped"]);
  assert.equal((await recorder.controller("check")).code, "checked");
});
