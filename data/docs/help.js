// The add-in opens a help page with "?contextid=N" for the dialog whose help was asked for: the
// page goes to the topic of that number.
window.addEventListener("load", function () {
  var m = /[?&]contextid=(\d+)/.exec(window.location.search);
  var target = m && document.getElementById("ctx-" + m[1]);
  if (target) target.scrollIntoView();
});
