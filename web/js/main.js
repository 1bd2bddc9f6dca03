// The page's side of the window: it moves values between the controls and the core, which does
// every fold, analysis, fabrication, repair and search (wwcore.wasm, the same C++ as wwpass).
import {$, setNote} from './dom.js';
import {showAnatomy, wireAnatomy} from './anatomy.js';
import {coreApi, coreCall, coreLoaded, loadCore} from './core.js';
import {exportText, importText, renderNotebook, wireNotebook} from './notebook.js';
import {registerOffline} from './offline.js';
import {hideRepair, showRepair} from './repair.js';
import {readShareLink, setShareLink, setShareLinkWhileTyping, settleAddress}
  from './share_link.js';
import {buildFilters, runSearch, turnPage} from './search.js';
import {boxes, buildGroups, bullet, encryption, normalizeBulletField, readState, writeState}
  from './state_form.js';
import {selectTab, wireTabs} from './tabs.js';
import {clearBulletColour, clearPasswordColour, setColour, showReport, showStateLine, showVerdict,
  warningVerdict} from './verdict.js';
import {wireLetterPad} from './letter_pad.js';

const field = $('Edit_Password');
const realTime = $('CheckBox_RT_Fabrication');
const PasswordLetters = 14;

let passwordInput = '';  // the text whose fold is the password the analysis reads
let pageWrote = true;     // the field holds what the page put there, not what the player typed
let typedEarly = false;   // the player typed before the core was ready
let bulletOnEntry = '';   // the bullet text when the field took the focus

// ---- the password field ----

// Selects a field's text as it takes the focus, and keeps it selected through the click or tap
// that gave the focus.
function selectOnFocus(input) {
  input.select();
  input.addEventListener('mouseup', (event) => event.preventDefault(), {once: true});
}

function leavePasswordField() {
  if (!coreLoaded()) {
    return;
  }
  const folded = coreCall('fold', field.value);
  passwordInput = field.value;
  field.value = folded.display;
  // The field now holds what is read: a note about letters it did not read no longer holds.
  setNote('Password_Note', '');
}

// Typing over the password the page wrote replaces it, wherever the caret was put (a tap, a
// click, Tab, or a driver that moves the caret to the end after focusing).
function replacePageText() {
  if (pageWrote) {
    field.value = '';
    pageWrote = false;
  }
}

// Cuts what the field cannot hold; true when it did.
function fitField() {
  const fit = coreCall('fitField', field.value);
  if (fit.cut) {
    field.value = fit.text;
  }
  return fit.cut;
}

// Says what the field refused or will not read of `letters` letters, or nothing.
function sayWhatIsNotRead(cut, letters) {
  setNote('Password_Note', cut ? 'これ以上は入りません（64バイトまで）。' :
    letters > PasswordLetters ? `15文字目から先は読みません（${letters}文字あります）。` : '');
}

function putPassword(display, input) {
  field.value = display;
  passwordInput = input;
  pageWrote = true;
  setNote('Password_Note', '');
}

// ---- the two directions ----

function analysisOf(input) {
  return coreCall('analyze', input);
}

let repairLater = 0;  // the timer of a repair listing still to come for a typed text

// The repair list of an earlier text no longer describes the field.
function cancelRepair() {
  window.clearTimeout(repairLater);
  hideRepair();
}

// A password still being typed: how many letters are to come, and any letter its position
// cannot hold, named at once.
function showPartial(reading) {
  showStateLine('');
  $('Edit_CheckSum').value = '';
  if (reading.misplaced.length === 0) {
    clearPasswordColour();  // nothing is wrong yet, only unfinished
  }
  const missing = reading.missing > 0 ? `あと ${reading.missing} 文字です。` : '';
  showVerdict(missing + reading.misplaced.map((letter) => letter.line).join(''),
      reading.misplaced.length > 0 ? 'error' : 'pending');
}

// Shows what the core read in the field's text: every line on the page then describes it.
// `live` is a keystroke: a text still short of 14 letters gets no repair list yet.
function showReading(reading, options = {}) {
  cancelRepair();
  const record = reading.analysis;
  if (record.ok && record.state) {
    writeState(record.state);
    encryption.value = String(record.encryption);
    $('Edit_CheckSum').value = record.checksum_text;
  }
  const {errors, warnings, firstWarning} = showReport(record, reading.shown_marks);
  setNote('Link_Note', '');  // a note about a link holds until the next result
  if (record.separation_failed && !options.live) {
    window.alert(record.lines.join('\n'));
  }
  if (options.live) {
    setShareLinkWhileTyping(record.password);
  } else if (!options.keepAddress) {
    setShareLink(record.password);
  }
  showAnatomy(reading.explain, reading.misplaced);
  if (options.live && reading.missing > 0) {
    showPartial(reading);
    return record;
  }
  showStateLine(reading.summary);
  if (errors > 0) {
    showVerdict(`エラーが ${errors} 件あります。`, 'error');
  } else if (warnings > 0) {
    showVerdict(warningVerdict('このパスワードは使えます。', firstWarning), 'warning');
  } else {
    showVerdict('このパスワードは使えます。', 'ok');
  }
  if (record.ok && record.score === 0) {
    return record;
  }
  const input = passwordInput;
  const list = () => {
    const best = showRepair(input, loadAndFocus);
    if (errors > 0 && best) {
      showVerdict(`エラーが ${errors} 件あります。修正候補:`, 'error', best, loadAndFocus);
    }
  };
  // A keystroke shows the verdict at once; the repair, several times the cost of the analysis,
  // follows as the next task unless another keystroke has come first.
  if (options.live) {
    repairLater = window.setTimeout(list, 0);
  } else {
    list();
  }
  return record;
}

function analyze(options = {}) {
  if (document.activeElement !== field && pageWrote) {
    return showReading(coreCall('fieldReading', passwordInput), options);
  }
  // The analysis reads the fold of the field's text, and the field shows that fold, as leaving
  // the field would: one call of the core does both.
  passwordInput = field.value;
  const reading = coreCall('fieldReading', passwordInput);
  field.value = reading.analysis.display;
  setNote('Password_Note', '');
  return showReading(reading, options);
}

// Each keystroke: the text as it stands is fitted, read once and shown, without touching what
// was typed.
function analyzeTyped() {
  const cut = fitField();
  passwordInput = field.value;
  const reading = coreCall('fieldReading', passwordInput);
  sayWhatIsNotRead(cut, reading.letters);
  showReading(reading, {live: true});
}

function fabricate() {
  if (!normalizeBulletField()) {
    return null;
  }
  cancelRepair();
  const record = coreCall('fabricate', JSON.stringify(readState()));
  const {errors, warnings, firstWarning} = showReport(record);
  setNote('Link_Note', '');
  encryption.value = String(record.encryption);
  $('Edit_CheckSum').value = String(record.checksum);
  setColour(['Label_CheckSum', 'Edit_CheckSum'], null);
  setColour(['Label_Password', 'Edit_Password'], record.has_error ? 'error' : null);
  putPassword(record.display, record.password);
  setShareLink(record.password);
  const reading = coreCall('fieldReading', record.password);
  showAnatomy(reading.explain);
  showStateLine(reading.summary);
  if (errors > 0) {
    showVerdict(`この状態のパスワードです（エラー ${errors} 件）。`, 'error');
  } else if (warnings > 0) {
    showVerdict(warningVerdict('この状態のパスワードです。', firstWarning), 'warning');
  } else {
    showVerdict('この状態のパスワードです。', 'ok');
  }
  return record;
}

function realTimeRule() {
  if (realTime.checked) {
    fabricate();
  }
}

// Puts a password into the field and analyses it, as typing it and pressing ↓解析 would.
function loadPassword(text) {
  field.value = text;
  pageWrote = false;
  leavePasswordField();
  const record = analyze();
  pageWrote = true;
  return record;
}

// After a tap on a candidate or a match: the password in view with the focus in its field.
function loadAndFocus(text) {
  selectTab('Tab_Analysis', onTab);
  const record = loadPassword(text);
  field.focus({preventScroll: true});
  field.scrollIntoView({block: 'nearest'});
  return record;
}

// A link whose password could not be read whole: what could be read goes into the field for
// repair, a message names the link, and nothing is fabricated in its place.
function openSharedPassword(shared) {
  field.value = shared.text;
  pageWrote = false;  // so that the analysis folds it, as it folds what the player typed
  // The address keeps the link as it came unless it holds a password that fits.
  const record = analyze({keepAddress: true});
  $('Link_Share').href = location.hash;
  if (shared.broken) {
    setNote('Link_Note', '共有リンクのパスワードが壊れています。読めた部分だけを入れました。');
  } else if (!record.ok || record.score !== 0) {
    setNote('Link_Note', '共有リンクのパスワードはそのままでは使えません。');
  } else {
    setNote('Link_Note', '');
    setShareLink(record.password);
  }
}

// ---- wiring ----

function onTab(id) {
  if (id === 'Tab_PlayOnWords' && coreLoaded()) {
    buildFilters();
  }
  if (id === 'Tab_Notebook' && coreLoaded()) {
    renderNotebook();
  }
}

// The field works before the core is there: typing is kept, and read once the core is ready.
function wireField() {
  field.addEventListener('beforeinput', (event) => {
    // A composition in progress is left to the input method; it replaces the selection that
    // its first key made (below).
    if (event.inputType.startsWith('insert') && event.inputType !== 'insertCompositionText') {
      replacePageText();
    }
  });
  field.addEventListener('keydown', (event) => {
    if (pageWrote && event.key === 'Process') {
      field.select();  // an input method's first key: what it composes replaces the page's text
    }
  });
  field.addEventListener('input', (event) => {
    pageWrote = false;
    if (!coreLoaded()) {
      typedEarly = true;
      return;
    }
    if (!event.isComposing) {
      analyzeTyped();
    }
  });
  field.addEventListener('compositionend', () => {
    if (coreLoaded()) {
      analyzeTyped();
    }
  });
  field.addEventListener('focus', () => {
    if (pageWrote) {
      selectOnFocus(field);  // typing replaces what the page put there
    }
  });
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing && coreLoaded()) {
      analyze();
    }
  });
}

function wire() {
  field.addEventListener('focus', clearPasswordColour);
  field.addEventListener('blur', () => {
    if (!pageWrote) {
      leavePasswordField();
    }
    settleAddress();
  });
  window.addEventListener('pagehide', settleAddress);
  $('Button_Analysis').addEventListener('click', () => analyze());
  $('Button_ClearPassword').addEventListener('click', () => {
    field.value = '';
    pageWrote = false;
    analyzeTyped();
    field.focus();
  });
  wireLetterPad(replacePageText, () => pageWrote);
  $('Button_Fabrication').addEventListener('click', fabricate);
  realTime.addEventListener('change', realTimeRule);
  for (const box of boxes.values()) {
    box.addEventListener('change', realTimeRule);
  }
  encryption.addEventListener('change', realTimeRule);

  bullet.addEventListener('beforeinput', (event) => {
    // Typed keys are digits only, full-width ones too; pasted text is read on leaving.
    if (event.inputType === 'insertText' && /[^0-9０-９]/.test(event.data || '')) {
      event.preventDefault();
    }
  });
  bullet.addEventListener('input', () => {
    const folded = bullet.value.replace(/[０-９]/g,
        (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
    if (folded !== bullet.value) {
      bullet.value = folded;
    }
  });
  bullet.addEventListener('focus', () => {
    clearBulletColour();
    bulletOnEntry = bullet.value;
    selectOnFocus(bullet);
  });
  // Fabricates only when the count really changed: leaving the field as it was keeps the
  // password the player typed.
  bullet.addEventListener('blur', () => {
    if (normalizeBulletField() && bullet.value !== bulletOnEntry) {
      realTimeRule();
    }
  });

  $('Button_CopyShare').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText($('Link_Share').href);
      $('Share_Status').textContent = 'リンクをコピーしました。';
    } catch {
      $('Share_Status').textContent = 'コピーできませんでした。リンクを長押ししてコピーしてください。';
    }
  });
  if (navigator.share) {
    $('Button_Share').hidden = false;
    $('Button_Share').addEventListener('click', () => {
      navigator.share({title: document.title, url: $('Link_Share').href}).catch(() => {});
    });
  }
  window.addEventListener('hashchange', () => {
    const shared = readShareLink();
    if (shared !== null && shared.text !== passwordInput) {
      openSharedPassword(shared);
    }
  });

  wireNotebook(loadAndFocus, () => (pageWrote ? passwordInput : field.value));
  $('Button_Search').addEventListener('click', () => runSearch(loadAndFocus));
  $('Edit_Pattern').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      runSearch(loadAndFocus);
    }
  });
  $('Button_PreviousPage').addEventListener('click', () => turnPage(-1, loadAndFocus));
  $('Button_NextPage').addEventListener('click', () => turnPage(1, loadAndFocus));
}

// The first thing shown: what the player typed while the core loaded, else a shared link, else
// the window's first start (the core's default state and its password).
function firstShow() {
  const shared = readShareLink();
  // Typing can come even before this script has run and could listen for it.
  if (typedEarly || field.value !== '') {
    fitField();
    analyze();
  } else if (shared !== null) {
    openSharedPassword(shared);
  } else {
    writeState(coreCall('defaultState'));
    encryption.value = '0';
    fabricate();
  }
}

// What scrolls into view stops below the sticky band, however tall the verdict makes it; a
// screen too short for the band to stick scrolls it away with the rest.
function keepClearOfTheBand() {
  const band = document.querySelector('.common');
  const follow = () => {
    const sticky = window.getComputedStyle(band).position === 'sticky';
    document.documentElement.style.scrollPaddingTop = sticky ? `${band.offsetHeight + 8}px` : '0';
  };
  new ResizeObserver(follow).observe(band);
  window.addEventListener('resize', follow);
}

async function start() {
  keepClearOfTheBand();
  wireTabs(onTab);
  wireField();
  try {
    await loadCore();
  } catch (error) {
    showVerdict('計算部分（WebAssembly）を読み込めませんでした。通信を確かめて、ページを読み込み直してください。',
        'error');
    $('Verdict').setAttribute('role', 'alert');
    document.documentElement.dataset.ready = 'failed';
    console.error(error);
    return;
  }
  performance.mark('ww-core-ready');
  buildGroups();
  wireAnatomy(boxes, bullet);
  wire();
  firstShow();
  if (!$('TabSheet_Notebook').hidden) {
    renderNotebook();  // the tab was chosen while the core loaded
  }
  for (const control of document.querySelectorAll('[data-needs-core]')) {
    control.disabled = false;
  }
  // For the browser tests and the measurements: the same calls the controls make.
  window.wwPage = {analysisOf, fabricate, loadPassword, runSearch: () => runSearch(loadAndFocus),
    core: coreApi(), shownAt: performance.now(), notebookExport: exportText,
    notebookImport: importText};
  document.documentElement.dataset.ready = 'true';
  registerOffline();
}

start();
