// A shared link's password, opened as the page starts or when the address changes, and the
// buttons that pass the link on.
import {$, setNote, setWordNote} from './dom.js';
import {coreLoaded} from './core.js';
import {entry, field} from './password_field.js';
import {analyze} from './reading.js';
import {readShareLink, setShareLink} from './share_link.js';
import {isKeptEntry} from './session.js';
import {putWord} from './words.js';

// A link whose password could not be read whole: what could be read goes into the field for
// repair, a message names the link, and nothing is fabricated in its place. `anatomyLater`
// leaves drawing the anatomy strip for the next task (the page's first show).
export function openSharedPassword(shared, {anatomyLater = false} = {}) {
  field.value = shared.text;
  entry.pageWrote = false;  // so that the analysis folds it, as it folds what the player typed
  // The address keeps the link as it came unless it holds a password that fits.
  const record = analyze({keepAddress: true, anatomyLater});
  $('Link_Share').href = location.hash;
  if (shared.broken) {
    setWordNote('Link_Note', 'page.link.broken');
  } else if (!record.ok || record.score !== 0) {
    setWordNote('Link_Note', 'page.link.unusable');
  } else {
    setNote('Link_Note', '');
    setShareLink(record.password);
  }
}

export function wireSharing() {
  $('Button_CopyShare').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText($('Link_Share').href);
      putWord($('Share_Status'), 'page.share.copied');
    } catch {
      putWord($('Share_Status'), 'page.share.copy_failed');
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
    // Before the core is there, the page's first show opens the link the address holds then;
    // Back and Forward to an entry the page kept bring back that entry instead.
    if (shared !== null && shared.text !== entry.input && coreLoaded() && !isKeptEntry()) {
      openSharedPassword(shared);
    }
  });
}
