import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;

/** Plays games in a row while other threads ask, without a pause, for the game to end. */
public final class QuitStorm {
    public static void main(String[] arguments) throws Exception {
        System.loadLibrary("wordsearch");
        Method play = Activity.method("play");
        Method quit = Activity.method("quit");

        // The requests begin before the first game and go on after the last.
        AtomicBoolean asking = new AtomicBoolean(true);
        List<Thread> askers = new ArrayList<>();
        for (int asker = 0; asker < 3; ++asker) {
            askers.add(new Thread(() -> {
                while (asking.get()) Activity.call(quit);
            }));
        }
        askers.forEach(Thread::start);
        for (int game = 0; game < Integer.parseInt(arguments[0]); ++game) {
            System.out.println("game " + Activity.call(play));
        }
        asking.set(false);
        for (Thread asker : askers) asker.join();
    }
}
