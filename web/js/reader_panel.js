// The reader of photos on the page: what was read of a photo, shown under the password field.
// The strip of the 14 letters as photographed with what was read over each, the unsure ones
// marked and each open to the letter pad of its position; the candidates the checksum allows,
// each with its verdict; a sure reading goes into the field as if typed, but never over what the
// player typed without asking. Where no password was found, a frame to drag over it. A reading
// the player confirms teaches the reader the player's screen, kept on this device only.
//
// wwreader-ui.js: bundled on its own and fetched when a player first asks to read a photo
// (photo_button.js), with its words and style. It takes nothing of the page's modules: the page
// gives what it needs as `host`.
import ReaderBuild from 'ww-reader-build';
import ReaderStyle from 'ww-reader-style';
import ReaderWords from 'ww-reader-words';
import {openChannel} from './reader_channel.js';
import {element, wordButton} from './reader_dom.js';
import {TReaderFrame} from './reader_frame.js';
import {ReaderLimits} from './reader_limits.js';
import {candidatesOf, draftOf, foundOf, frameOf, likelyLetters, unsurePositions}
  from './reader_record.js';
import {TReaderStrip} from './reader_strip.js';

const Letters = 14;
const ShownCandidates = 5;

// The verdict of a text as the password field would give it: its level and words.
function verdictOf(host, reading) {
  const errors = reading.analysis.findings.filter((finding) => finding.level === 'Error').length;
  if (errors > 0) {
    return {level: 'error', text: host.counted('page.verdict.errors', errors)};
  }
  return {level: reading.analysis.findings.length > 0 ? 'warning' : 'ok',
    text: host.word('page.verdict.fits')};
}

// What a refusal of the engine says to the player.
function refusalWords(reply) {
  const values = reply.values || {};
  switch (reply.reason) {
    case 'too_big':
      return ['page.reader.too_big', {size: (values.bytes / 2 ** 20).toFixed(1),
        limit: ReaderLimits.fileBytes / 2 ** 20}];
    case 'too_many_pixels':
      return ['page.reader.too_many_pixels', {
        mega: Math.round(values.pixels / 1e6), man: Math.round(values.pixels / 1e4),
        mega_limit: ReaderLimits.pixels / 1e6, man_limit: ReaderLimits.pixels / 1e4}];
    case 'unreadable':
      return ['page.reader.unreadable', {}];
    case 'not_loaded':
      return ['page.photo.failed', {}];
    default:
      return ['page.reader.failed', {detail: values.detail || reply.reason}];
  }
}

class TReaderPanel {
  constructor(host) {
    this.host = host;
    host.addWords(ReaderWords);
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(ReaderStyle);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    this.channel = openChannel(ReaderBuild);
    this.channel.ready.catch(() => {});  // said when a reading is asked for
    this.latest = 0;  // the number of the last reading asked for: older answers are dropped
    this.state = null;
    this.build();
    host.onLanguageChange(() => this.showAgain());
    host.onFieldInput(() => this.showActions());
    this.showLearnt();
  }

  build() {
    const host = this.host;
    const title = element('h2', {id: 'Reader_Title'});
    host.putWord(title, 'page.reader.title');
    const close = wordButton(host, 'Reader_Close', 'page.reader.close', () => this.close());
    this.status = element('p', {id: 'Reader_Status', className: 'reader-status', role: 'status'});
    const askText = element('p', {id: 'Reader_AskText'});
    host.putWord(askText, 'page.reader.replace.ask');
    this.ask = element('div', {id: 'Reader_Ask', className: 'reader-ask', role: 'group',
      hidden: true}, askText,
    element('div', {className: 'actions'},
        wordButton(host, 'Reader_Replace', 'page.reader.replace', () => this.enter(true)),
        wordButton(host, 'Reader_Keep', 'page.reader.keep', () => this.keepTyped())));
    this.ask.setAttribute('aria-labelledby', 'Reader_AskText');
    this.strip = new TReaderStrip(host, (position, letter) => this.pick(position, letter));
    this.verdict = element('p', {id: 'Reader_Verdict', className: 'verdict'});
    this.enterButton = wordButton(host, 'Reader_Enter', 'page.reader.enter',
        () => this.enter(false));
    this.confirmButton = wordButton(host, 'Reader_Confirm', 'page.reader.confirm',
        () => this.learn());
    this.adjustButton = wordButton(host, 'Reader_Adjust', 'page.reader.adjust',
        () => this.adjust());
    this.actions = element('div', {className: 'actions'}, this.enterButton, this.confirmButton,
        this.adjustButton);
    const candidatesTitle = element('h3', {id: 'Reader_CandidatesTitle'});
    host.putWord(candidatesTitle, 'page.reader.candidates');
    this.candidateNote = element('p', {className: 'note'});
    this.candidateList = element('ol', {id: 'Reader_CandidateList'});
    this.candidates = element('section', {id: 'Reader_Candidates', className: 'repair',
      hidden: true}, candidatesTitle, this.candidateNote, this.candidateList);
    this.candidates.setAttribute('aria-labelledby', 'Reader_CandidatesTitle');
    this.frame = new TReaderFrame(host);
    this.frame.root.append(element('div', {className: 'actions'},
        wordButton(host, 'Reader_ReadFrame', 'page.reader.read_frame', () => this.readFrame())));
    this.learnt = element('span', {id: 'Reader_LearntText'});
    this.forget = wordButton(host, 'Reader_Forget', 'page.photo.forget', () => {
      host.templates.remove();
      this.learntCount = 0;
      host.putWord(this.learnt, 'page.photo.forgotten');
      this.forget.hidden = true;
    });
    this.learntLine = element('p', {id: 'Reader_Learnt', className: 'note', hidden: true},
        this.learnt, ' ', this.forget);
    const privacy = element('p', {className: 'note'});
    host.putWord(privacy, 'page.reader.private');
    const notices = element('a', {id: 'Reader_Notices', href: host.readerNotices});
    host.putWord(notices, 'page.reader.notices');
    this.root = element('section', {id: 'Reader', className: 'reader', hidden: true},
        element('div', {className: 'reader-head'}, title, close), this.status, this.ask,
        this.strip.cells, this.strip.pad, this.verdict, this.actions, this.frame.root,
        this.candidates, this.learntLine, privacy, element('p', {className: 'note'}, notices));
    this.root.setAttribute('aria-labelledby', 'Reader_Title');
    host.band.append(this.root);
  }

  open() {
    this.root.hidden = false;
    this.host.band.classList.add('with-reader');
  }

  close() {
    this.latest += 1;
    this.root.hidden = true;
    this.host.band.classList.remove('with-reader');
    this.forgetPicture();
    this.state = null;
    document.getElementById('Button_ReadPhoto')?.focus();
  }

  forgetPicture() {
    this.state?.picture?.close();
    this.channel.ask('forget').catch(() => {});
  }

  say(key, values = {}, level = '') {
    this.host.putWord(this.status, key, values);
    this.status.className = `reader-status ${level}`.trim();
  }

  // Only the status line shows, as while a photo is being read or after a refusal.
  showOnly() {
    this.settled(true);
    this.ask.hidden = true;
    this.strip.cells.hidden = true;
    this.strip.pad.hidden = true;
    this.verdict.hidden = true;
    this.actions.hidden = true;
    this.candidates.hidden = true;
    this.frame.hide();
  }

  refused(reply) {
    this.state = null;
    this.showOnly();
    const [key, values] = refusalWords(reply);
    this.say(key, values, 'error');
  }

  engineFailed(error) {
    this.showOnly();
    this.say(String(error).includes('other build') ? 'page.photo.other_build' : 'page.photo.failed',
        {}, 'error');
  }

  async read(file) {
    const number = ++this.latest;
    this.forgetPicture();
    this.state = null;
    this.open();
    this.showOnly();
    this.say('page.reader.reading');
    this.settled(false);
    this.root.scrollIntoView({block: 'nearest'});
    let reply;
    try {
      reply = await this.channel.ask('read', {file, templates: this.host.templates.get()});
    } catch (error) {
      if (number === this.latest) {
        this.engineFailed(error);
      }
      return;
    }
    if (number !== this.latest) {
      reply.picture?.close();
      return;
    }
    if (!reply.ok) {
      this.refused(reply);
      return;
    }
    this.state = {picture: reply.picture, size: reply.size, framed: false};
    this.showReading(reply);
    // For bench/web/reader_figures.py: what the last photo took, by the worker's clock.
    window.wwReaderUi.times = {decodeMs: reply.decodeMs, readMs: reply.readMs};
  }

  async readFrame() {
    const number = ++this.latest;
    const frame = this.frame.frame();
    this.say('page.reader.reading');
    this.settled(false);
    let reply;
    try {
      reply = await this.channel.ask('readAgain', {frame, templates: this.host.templates.get()});
    } catch (error) {
      this.engineFailed(error);
      return;
    }
    if (number !== this.latest || this.state === null) {
      return;
    }
    if (!reply.ok) {
      this.refused(reply);
      return;
    }
    this.state.framed = true;
    this.state.corners = frame;
    this.showReading(reply);
  }

  showReading(reply) {
    const reading = reply.reading;
    if (reading.templates === 'refused') {
      this.host.templates.remove();
      this.learntCount = 0;
      this.showLearnt('page.reader.store_refused');
    }
    Object.assign(this.state, {reading, strip: reply.strip, picked: new Set(),
      entered: null, learnt: false});
    this.readings = null;
    if (!foundOf(reading)) {
      this.showNotFound();
      return;
    }
    const candidates = candidatesOf(reading);
    this.state.letters = Array.from(draftOf(reading));
    this.state.unsure = unsurePositions(reading);
    this.state.sure = candidates.length > 0 && candidates[0].sure;
    this.frame.hide();
    this.showFound();
    if (this.state.sure) {
      this.enter(false);
    }
  }

  showNotFound() {
    this.showOnly();
    this.say(this.state.framed ? 'page.reader.not_found_frame' : 'page.reader.not_found', {},
        'error');
    this.frame.show(this.state.picture, this.state.size, this.state.corners || null);
    this.frame.handles[0].focus({preventScroll: true});
  }

  // The strip and what it says first; the candidates, each analysed, in the next task, so that
  // neither holds the page up for long.
  showFound() {
    const state = this.state;
    this.strip.cells.hidden = false;
    this.verdict.hidden = false;
    this.strip.show(state.strip, state.letters, state.unsure, state.picked,
        likelyLetters(state.reading));
    this.showStatus();
    this.showDraftVerdict();
    this.settled(false);
    window.clearTimeout(this.later);
    this.later = window.setTimeout(() => {
      if (this.state === state) {
        this.actions.hidden = false;
        this.showCandidates();
        this.showActions();
        this.settled(true);
      }
    }, 0);
  }

  // For the browser tests: whether the panel shows all of its last reading.
  settled(done) {
    this.root.dataset.settled = String(done);
  }

  // What the page's core reads in `text`, asked once for each text of a reading.
  readingOf(text) {
    this.readings ??= new Map();
    if (!this.readings.has(text)) {
      this.readings.set(text, this.host.readingOf(text));
    }
    return this.readings.get(text);
  }

  showStatus() {
    const state = this.state;
    const unsure = state.unsure.size;
    if (unsure > 0) {
      this.say(unsure === 1 ? 'page.reader.unsure.one' : 'page.reader.unsure', {count: unsure},
          'warning');
    } else if (state.sure && state.picked.size === 0) {
      this.say(state.entered !== null ? 'page.reader.sure' : 'page.reader.sure_held', {}, 'ok');
    } else {
      this.say('page.reader.checked');
    }
  }

  draftText() {
    return this.state.letters.join('');
  }

  showDraftVerdict() {
    const {level, text} = verdictOf(this.host, this.readingOf(this.draftText()));
    this.host.putWord(this.verdict, 'page.reader.draft', {verdict: text});
    this.verdict.className = `verdict ${level}`;
  }

  showCandidates() {
    const host = this.host;
    // The likeliest few: those after the third that the reading makes less than 1 % likely
    // would only push the page down.
    const candidates = candidatesOf(this.state.reading)
        .filter((candidate, i) => i < ShownCandidates && (i < 3 || candidate.percent >= 1));
    this.candidates.hidden = false;
    host.putWord(this.candidateNote, candidates.length > 0 ? 'page.reader.candidates.note' :
      'page.reader.candidates.none');
    this.candidateList.replaceChildren(...candidates.map((candidate) => {
      const reading = this.readingOf(candidate.password);
      const button = element('button', {type: 'button', className: 'candidate'});
      const meta = element('span', {className: 'meta'});
      meta.textContent = host.word(candidate.sure ? 'page.reader.candidate.sure' :
        'page.reader.candidate.meta', {percent: candidate.percent,
        encryption: candidate.encryption}) +
          (candidate.has_error ? host.word('page.repair.has_error') : '');
      const summary = element('span', {className: 'meta summary'});
      summary.textContent = reading.summary || '';
      button.append(host.markedDisplay(candidate), meta, summary);
      button.addEventListener('click', () => {
        this.state.letters = Array.from(candidate.password);
        this.state.unsure = new Set();
        this.state.picked = new Set(candidate.changed);
        this.showFound();
        this.enter(false);
      });
      return element('li', {}, button);
    }));
  }

  // The buttons that fit the moment: entering the letters shown, confirming the password the
  // field holds (which teaches the reader this screen) once it came from this photo (entered
  // here, or typed over what was entered here), framing the letters again.
  showActions() {
    const state = this.state;
    if (state === null || !foundOf(state.reading)) {
      return;
    }
    const holdsEntered = state.entered !== null && this.host.fieldText() === state.entered;
    const field = this.readingOf(this.host.fieldText());
    const fits = field.letters === Letters && verdictOf(this.host, field).level !== 'error';
    this.enterButton.hidden = holdsEntered;
    this.confirmButton.hidden = !fits || state.learnt || state.entered === null;
  }

  pick(position, letter) {
    const state = this.state;
    const following = state.entered !== null && this.host.fieldText() === state.entered;
    state.letters[position - 1] = letter;
    state.unsure.delete(position);
    state.picked.add(position);
    this.showFound();
    // The field follows a correction of what the reading put there; what the player typed
    // there since is left alone.
    if (following) {
      this.enter(true);
    }
  }

  // Puts the letters shown into the field; `asked`: the player said to replace what was typed.
  enter(asked) {
    const state = this.state;
    this.ask.hidden = true;
    if (!asked && this.host.holdsTyped()) {
      this.ask.hidden = false;
      this.ask.querySelector('#Reader_Replace').focus({preventScroll: true});
      return;
    }
    this.host.enter(this.draftText());
    state.entered = this.host.fieldText();
    this.showStatus();
    this.showActions();
  }

  keepTyped() {
    this.ask.hidden = true;
    this.say('page.reader.kept');
    this.enterButton.focus({preventScroll: true});
  }

  adjust() {
    this.showOnly();
    this.strip.cells.hidden = false;
    this.say('page.reader.frame.adjust');
    this.frame.show(this.state.picture, this.state.size,
        this.state.corners || frameOf(this.state.reading));
    this.frame.handles[0].focus({preventScroll: true});
  }

  async learn() {
    const state = this.state;
    const field = this.host.readingOf(this.host.fieldText());
    let reply;
    try {
      reply = await this.channel.ask('learn', {password: field.analysis.password});
    } catch (error) {
      this.engineFailed(error);
      return;
    }
    if (!reply.ok) {
      const [key, values] = refusalWords(reply);
      this.say(key, values, 'error');
      return;
    }
    state.learnt = true;
    if (!this.host.templates.set(reply.learnt.templates)) {
      this.say('page.reader.store_refused_device', {}, 'error');
      return;
    }
    this.learntCount = reply.learnt.letters;
    this.say('page.reader.learnt', {count: this.learntCount}, 'ok');
    this.showLearnt();
    this.showActions();
    // The picture has taught what it could: it is not kept a moment longer.
    this.channel.ask('forget').catch(() => {});
  }

  // The line that says how many letters of the player's screen are kept, with the way to
  // forget them; `key`, when given, says instead what became of them.
  async showLearnt(key = null) {
    const stored = this.host.templates.get();
    if (key === null && stored !== null && this.learntCount === undefined) {
      let reply;
      try {
        reply = await this.channel.ask('checkTemplates', {stored});
      } catch {
        return;  // said when a reading is asked for
      }
      if (!reply.ok || !reply.check.usable) {
        this.host.templates.remove();
        this.learntCount = 0;
        this.showLearnt('page.reader.store_refused');
        return;
      }
      this.learntCount = reply.check.letters;
    }
    const kept = key === null && this.host.templates.get() !== null && this.learntCount > 0;
    this.learntLine.hidden = key === null && !kept;
    if (key !== null) {
      this.host.putWord(this.learnt, key);
    } else if (kept) {
      this.host.putWord(this.learnt, 'page.reader.learnt_count', {count: this.learntCount});
    }
    this.forget.hidden = !kept;
  }

  // The words the page changed language for, shown again.
  showAgain() {
    this.readings = null;  // their lines and summaries are in the other language
    if (this.state !== null && this.state.reading && foundOf(this.state.reading)) {
      this.showDraftVerdict();
      this.showCandidates();
    }
  }

  // The learnt letters were forgotten from the notebook's line.
  forgotten() {
    this.learntCount = 0;
    this.showLearnt('page.photo.forgotten');
  }
}

window.wwReaderUi = {
  build: ReaderBuild,
  start(host) {
    const panel = new TReaderPanel(host);
    return {read: (file) => panel.read(file), forgotten: () => panel.forgotten()};
  },
};
