// The page's side of the window: it moves values between the controls and the core, which does
// every fold, analysis, fabrication, repair and search (wwcore.wasm, the same C++ as wwpass).
// This module only starts the page and wires its parts together; each part is a module.
import {$} from './dom.js';
import {wireAnatomy} from './anatomy.js';
import {wireBulletField} from './bullet_field.js';
import {OtherCoreBuild, coreApi, coreCall, coreLoaded, loadCore} from './core.js';
import {fabricate, realTimeRule, wireFabrication} from './fabrication.js';
import {attachLetterPad, closeLetterPad, followCaret, wireLetterPad} from './letter_pad.js';
import {checkNotebookWhenIdle, exportText, importText, renderNotebook, wireNotebook}
  from './notebook.js';
import {registerOffline} from './offline.js';
import {keepOneLine} from './one_line_field.js';
import {wirePhotoButton} from './photo_button.js';
import {entry, field, fitField, leavePasswordField, replacePageText, wireField}
  from './password_field.js';
import {analyze, analyzeTyped, loadAndFocus, loadPassword} from './reading.js';
import {buildFilters, runSearch, stopSearch, turnPage} from './search.js';
import {openSharedPassword, wireSharing} from './shared_password.js';
import {clearShareLink, readShareLink, settleAddress} from './share_link.js';
import {keepSession, keptRecord, restoreSession, wireSession} from './session.js';
import {boxes, buildGroups, bullet, encryption, writeState} from './state_form.js';
import {keepClearOfTheBand} from './sticky_band.js';
import {wireTabs} from './tabs.js';
import {clearPasswordColour, showStateLine, showVerdict} from './verdict.js';
import {putWord, wireLanguage} from './words.js';

function onTab(id, changed) {
  if (changed) {
    closeLetterPad();  // it would only cover the tab chosen
  }
  if (id !== 'Tab_PlayOnWords') {
    stopSearch();
  }
  if (id === 'Tab_PlayOnWords' && coreLoaded()) {
    buildFilters();
  }
  if (id === 'Tab_Notebook' && coreLoaded()) {
    renderNotebook();
  }
}

// The controls that call the core as soon as they are used: wired once it is there.
function wireCoreControls() {
  field.addEventListener('focus', clearPasswordColour);
  field.addEventListener('blur', () => {
    if (!entry.pageWrote) {
      leavePasswordField();
    }
    settleAddress();
  });
  window.addEventListener('pagehide', settleAddress);
  wireSession(sessionShows);
  $('Button_Analysis').addEventListener('click', () => analyze());
  $('Button_ClearPassword').addEventListener('click', () => {
    field.value = '';
    entry.pageWrote = false;
    analyzeTyped();
    field.focus();
    followCaret();
  });
  wireLetterPad(replacePageText, () => entry.pageWrote);
  attachLetterPad($('Edit_Pattern'), {toggle: $('Button_PatternPad')});
  wirePhotoButton();
  $('Button_Search').addEventListener('click', () => runSearch(loadAndFocus));
  $('Edit_Pattern').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      runSearch(loadAndFocus);
    }
  });
  $('Button_CancelSearch').addEventListener('click', stopSearch);
  $('Button_PreviousPage').addEventListener('click', () => turnPage(-1, loadAndFocus));
  $('Button_NextPage').addEventListener('click', () => turnPage(1, loadAndFocus));
}

// How a kept session shows the field again: what the player typed as a keystroke reads it, what
// they chose as loaded, and a password the page made not at all (the field stays empty, with no
// verdict, and the address names no password).
const sessionShows = {
  typed: (text) => {
    field.value = text;
    entry.pageWrote = false;
    analyzeTyped();
    settleAddress();  // the address names what the field holds again
  },
  chosen: (text) => loadPassword(text),
  nothing: () => {
    field.value = '';
    entry.pageWrote = false;
    analyzeTyped();
    clearShareLink();
    showVerdict('', 'pending');
    showStateLine('');
  },
};

// The first thing shown: what the player typed while the core loaded, else what this tab kept
// of the page before a reload, else a shared link, else the window's first start (the core's
// default state and its password).
function firstShow() {
  const shared = readShareLink();
  const kept = keptRecord();
  // Typing can come even before this script has run and could listen for it.
  if (entry.typedEarly || field.value !== '') {
    fitField();
    analyze();
  } else if (kept !== null) {
    restoreSession(kept, sessionShows);
  } else if (shared !== null) {
    // What a link is opened for first: its state and verdict; the strip follows.
    openSharedPassword(shared, {anatomyLater: true});
  } else {
    writeState(coreCall('defaultState'));
    encryption.value = '0';
    fabricate();
  }
}

// The controls a first show writes the state into, what ticking them sets going, and the
// following of a link the address is given: none of it may miss a moment after that show.
function buildStateForm() {
  buildGroups();
  wireFabrication();
  wireBulletField(realTimeRule);
  wireSharing();
}

// Looking at letters and the notebook, which no first show needs.
function buildTheRest() {
  wireAnatomy(boxes, bullet);
  wireNotebook(loadAndFocus, () => (entry.pageWrote ? entry.input : field.value));
}

function showCoreFailed(error) {
  showVerdict('', 'error');
  putWord($('Verdict_Text'),
      error instanceof OtherCoreBuild ? 'page.core_other_build' : 'page.core_failed');
  $('Verdict').setAttribute('role', 'alert');
  window.wwDrawPage();
  document.documentElement.dataset.ready = 'failed';
  console.error(error);
}

async function start() {
  wireLanguage();
  keepClearOfTheBand();
  wireTabs(onTab);
  keepOneLine(field, () => coreLoaded() && analyze());
  wireField(analyzeTyped, analyze);
  const core = loadCore();
  // A core that comes before the page is drawn gets only the form built before its first show,
  // the rest after it: until the core's module has been taken over, the main thread's every
  // task holds the core up. A page drawn without the core gets every control at once, to be
  // used while the core is on its way.
  const coreFirst = await Promise.race([core.then(() => true, () => true),
    window.wwPageDrawn.then(() => false)]);
  buildStateForm();
  if (!coreFirst) {
    buildTheRest();
  }
  performance.mark('ww-built');
  try {
    await core;
  } catch (error) {
    if (coreFirst) {
      buildTheRest();
    }
    showCoreFailed(error);
    return;
  }
  performance.mark('ww-core-ready');
  wireCoreControls();
  firstShow();
  for (const control of document.querySelectorAll('[data-needs-core]')) {
    control.disabled = false;
  }
  // For the browser tests and the measurements: the same calls the controls make.
  window.wwPage = {analysisOf: (input) => coreCall('analyze', input), fabricate, loadPassword,
    runSearch: () => runSearch(loadAndFocus), core: coreApi(), shownAt: performance.now(),
    notebookExport: exportText, notebookImport: importText};
  window.wwDrawPage();
  // Ready once what the first show left for later is done: timers of the same delay run in the
  // order they were set.
  window.setTimeout(() => {
    if (coreFirst) {
      buildTheRest();
    }
    if (!$('TabSheet_Notebook').hidden) {
      renderNotebook();  // the tab was chosen while the core loaded
    }
    document.documentElement.dataset.ready = 'true';
    keepSession();  // what the first show put there, before anything is done with it
    registerOffline();
    checkNotebookWhenIdle();
  }, 0);
}

start();
